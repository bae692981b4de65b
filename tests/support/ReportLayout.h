#pragma once

#include "platform_gui/report/ReportRun.h"

#include <gtest/gtest.h>

namespace kvrtest {

// The pages a report request lays out, as the preview shows them; a failed layout fails the test
// with the report's message and gives no pages.
inline kvr::report::Document laidOut(const kvr::report::ReportRequest& request) {
    kvr::report::ReportResult result;
    std::optional<kvr::report::Document> doc = kvr::report::ReportRun::layout(request, &result);
    EXPECT_TRUE(doc.has_value()) << result.message.toStdString() << " " << result.detail.toStdString();
    return doc ? *doc : kvr::report::Document();
}

} // namespace kvrtest
