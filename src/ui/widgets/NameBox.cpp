#include "ui/widgets/NameBox.h"

#include "platform/prompt/Prompt.h"
#include "platform/text/CodePage.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace kvr {

namespace {

// Accepts text without a character the rule refuses; remembers the character it refused last.
class NameValidator : public QValidator {
public:
    NameValidator(std::function<QString(const QString&)> rule, QObject* parent)
        : QValidator(parent), m_rule(std::move(rule)) {}

    State validate(QString& input, int&) const override {
        m_refused = m_rule(input);
        return m_refused.isEmpty() ? Acceptable : Invalid;
    }
    // The refused character, once: the next refusal names its own.
    QString takeRefused() const { return std::exchange(m_refused, QString()); }

private:
    std::function<QString(const QString&)> m_rule;
    mutable QString m_refused;
};

} // namespace

QString nameCharacterRefused(const QString& character) {
    return QStringLiteral("A name cannot hold the character \"") + character +
           QStringLiteral("\"; it was not added.");
}

void makeNameBox(QLineEdit* box) {
    makeNameBox(box, [](const QString& text) { return codepage::firstUnheldCharacter(text); });
}

void makeNameBox(QLineEdit* box, std::function<QString(const QString&)> refusedCharacter) {
    auto* validator = new NameValidator(std::move(refusedCharacter), box);
    box->setValidator(validator);
    // A longer text than the box takes is refused too; only a refused character is told.
    QObject::connect(box, &QLineEdit::inputRejected, box, [box, validator] {
        const QString character = validator->takeRefused();
        if (character.isEmpty()) return;
        // The message waits until the key or paste that brought the character is done.
        QTimer::singleShot(0, box, [character] { MsgBox(nameCharacterRefused(character), mb::Exclamation); });
    });
}

} // namespace kvr
