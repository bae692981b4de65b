#include "core/converter/NewDatabaseName.h"

#include <gtest/gtest.h>

using namespace kvr::converter;

// Every line break of the new-name prompt is a whole one: a lone carriage return shows as a blank.
TEST(NewDatabaseNamePrompt, TheNewNamePromptKeepsItsLineBreaks) {
    const QString prompt = NewDbNamePrompt();
    EXPECT_TRUE(prompt.contains(QStringLiteral("SmithFamily\r\n\r\nThen click OK to start the Conversion.")));
    for (qsizetype i = 0; i < prompt.size(); ++i)
        if (prompt.at(i) == QLatin1Char('\r')) {
            EXPECT_EQ(prompt.mid(i + 1, 1), QStringLiteral("\n")) << i;
        }
}
