#include "platform_gui/prompt/QtPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace kvr {

namespace {

QWidget* owner() { return QApplication::activeWindow(); }

struct ButtonDef {
    QMessageBox::StandardButton button;
    MsgResult result;
};

QList<ButtonDef> buttonsFor(int style) {
    using SB = QMessageBox;
    switch (style & mb::ButtonsMask) {
    case mb::OKCancel:
        return {{SB::Ok, MsgResult::OK}, {SB::Cancel, MsgResult::Cancel}};
    case mb::AbortRetryIgnore:
        return {{SB::Abort, MsgResult::Abort}, {SB::Retry, MsgResult::Retry}, {SB::Ignore, MsgResult::Ignore}};
    case mb::YesNoCancel:
        return {{SB::Yes, MsgResult::Yes}, {SB::No, MsgResult::No}, {SB::Cancel, MsgResult::Cancel}};
    case mb::YesNo:
        return {{SB::Yes, MsgResult::Yes}, {SB::No, MsgResult::No}};
    case mb::RetryCancel:
        return {{SB::Retry, MsgResult::Retry}, {SB::Cancel, MsgResult::Cancel}};
    default:
        return {{SB::Ok, MsgResult::OK}};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (style & mb::IconMask) {
    case mb::Critical:
        return QMessageBox::Critical;
    case mb::Question:
        return QMessageBox::Question;
    case mb::Exclamation:
        return QMessageBox::Warning;
    case mb::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString filterText(const QStringList& filters) { return filters.join(QStringLiteral(";;")); }

// Keeps the box at least as wide as its whole title in a window manager's title bar: the title's
// text in a bold title font, beside the frame's icon and its buttons.
void fitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty()) return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int title = QFontMetrics(font).horizontalAdvance(box.windowTitle());
    const int frame = 6 * QFontMetrics(font).height() + 40; // the icon, three buttons and the margins
    grid->addItem(new QSpacerItem(title + frame, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, std::max(1, grid->columnCount()));
}

// Gives the box's text the width of its longest line, so that the box breaks none of its lines;
// the text never grows wider than the screen's work area leaves room for. A CR alone ends a line as
// CR LF does (a label would show it as a blank and run the lines together).
void keepLinesWhole(QMessageBox& box, QString text) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return;
    for (qsizetype i = text.indexOf(QLatin1Char('\r')); i >= 0; i = text.indexOf(QLatin1Char('\r'), i + 1))
        if (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n')) text.insert(i + 1, QLatin1Char('\n'));
    box.setText(text);
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        widest = std::max(widest, fm.horizontalAdvance(line));
    }
    const QScreen* screen = box.screen();
    const int room = screen ? screen->availableGeometry().width() - 120 : widest;
    label->setMinimumWidth(std::min(widest + fm.averageCharWidth(), std::max(room, 0)));
}

} // namespace

MsgResult QtPrompt::msgBox(const QString& text, int style, const QString& title) {
    QMessageBox box(iconFor(style), title, text, QMessageBox::NoButton, owner());
    const QList<ButtonDef> defs = buttonsFor(style);
    for (const ButtonDef& d : defs) box.addButton(d.button);
    const int defaultIndex = std::min<int>((style & mb::DefaultMask) / 256, int(defs.size()) - 1);
    box.setDefaultButton(defs[defaultIndex].button);
    // Esc gives Cancel where the box has one, else the last button (No, Ignore, OK).
    box.setEscapeButton(defs.constLast().button);
    for (const ButtonDef& d : defs)
        if (d.result == MsgResult::Cancel) box.setEscapeButton(d.button);
    fitTitle(box);
    if (style & mb::WholeLines) keepLinesWhole(box, text);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const ButtonDef& d : defs)
        if (d.button == pressed) return d.result;
    return defs.constLast().result;
}

std::optional<QString> QtPrompt::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

QString QtPrompt::openFile(const FileDialogSpec& spec) {
    const QString start = spec.fileName.isEmpty() ? spec.folder : spec.folder + QLatin1Char('/') + spec.fileName;
    return QFileDialog::getOpenFileName(owner(), spec.title, start, filterText(spec.filters));
}

QString QtPrompt::saveFile(const FileDialogSpec& spec) {
    const QString start = spec.fileName.isEmpty() ? spec.folder : spec.folder + QLatin1Char('/') + spec.fileName;
    return QFileDialog::getSaveFileName(owner(), spec.title, start, filterText(spec.filters));
}

QString QtPrompt::openOrCreateFile(const FileDialogSpec& spec) {
    // An open chooser that also takes a typed name of a file that does not exist yet.
    QFileDialog dialog(owner(), spec.title, spec.folder, filterText(spec.filters));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!spec.fileName.isEmpty()) dialog.selectFile(spec.fileName);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

QString QtPrompt::chooseFolder(const FileDialogSpec& spec) {
    return QFileDialog::getExistingDirectory(owner(), spec.title, spec.folder);
}

} // namespace kvr
