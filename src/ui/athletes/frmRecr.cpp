#include "ui/athletes/frmRecr.h"

#include "core/app/AppPaths.h"
#include "core/app/basErrors.h"
#include "platform/help/HelpKey.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

namespace kvr {

namespace {
const QString kDigits = QStringLiteral("[0-9]*");
}

frmRecr::frmRecr(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmRecr"));
    setWindowTitle(QStringLiteral("Recruiting"));
    setModal(true);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Athlete:"), this));
    lblAthlete = new QLabel(this);
    lblAthlete->setObjectName(QStringLiteral("lblAthlete"));
    lblAthlete->setStyleSheet(QStringLiteral("font-weight: bold;"));
    nameRow->addWidget(lblAthlete, 1);

    // --- School Information, with Academic Testing at its right ---
    auto* school = new QGroupBox(QStringLiteral("School Information"), this);
    auto* sf = new QGridLayout(school);
    txtState = new QLineEdit(this);
    txtState->setObjectName(QStringLiteral("txtState"));
    txtState->setMaxLength(3);
    txtState->setMaximumWidth(50);
    txtState->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), txtState));
    const auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    sf->addWidget(label("School:"), 0, 0);
    sf->addWidget(bio(0, 30, "HS_Name"), 0, 1, 1, 3);
    sf->addWidget(label("School Phone:"), 1, 0);
    sf->addWidget(bio(1, 20, "HS_Phone"), 1, 1, 1, 3);
    sf->addWidget(label("Street Address:"), 2, 0);
    sf->addWidget(bio(2, 30, "HS_Addr"), 2, 1, 1, 3);
    sf->addWidget(label("City:"), 3, 0);
    sf->addWidget(bio(3, 20, "HS_City"), 3, 1);
    sf->addWidget(label("State:"), 3, 2);
    sf->addWidget(txtState, 3, 3);
    sf->addWidget(label("Postal  Code:"), 4, 0);
    sf->addWidget(bio(4, 10, "HS_ZIP"), 4, 1);
    sf->addWidget(label("Graduation Year:"), 5, 0);
    sf->addWidget(bio(5, 4, "Grad", kDigits), 5, 1);
    sf->addWidget(label("GPA:"), 5, 2);
    sf->addWidget(bio(6, 5, "HS_GPA", QStringLiteral("[0-9.]*")), 5, 3);
    sf->addWidget(label("Class Rank:"), 6, 0);
    auto* rankRow = new QHBoxLayout;
    rankRow->addWidget(bio(7, 4, "HS_Rank", kDigits));
    rankRow->addWidget(label("of"));
    rankRow->addWidget(bio(8, 4, "HS_Num", kDigits));
    sf->addLayout(rankRow, 6, 1);
    sf->addWidget(label("School Coach:"), 7, 0);
    sf->addWidget(bio(9, 30, "HS_Coach"), 7, 1, 1, 3);
    sf->addWidget(label("Course of Study:"), 8, 0);
    sf->addWidget(bio(19, 20, "HS_Study"), 8, 1, 1, 3);
    sf->addWidget(label("Honors/Awards:"), 9, 0);
    sf->addWidget(bio(20, 20, "Awards"), 9, 1, 1, 3);
    sf->addWidget(label("Additional Info:"), 10, 0);
    sf->addWidget(bio(21, 50, "Add_Info"), 10, 1, 1, 3);
    sf->setColumnStretch(1, 1);

    auto* testing = new QGroupBox(QStringLiteral("Academic Testing"), this);
    auto* tf = new QGridLayout(testing);
    tf->addWidget(label("Test1:"), 0, 0);
    tf->addWidget(bio(10, 8, "T1Name"), 0, 1);
    tf->addWidget(label("Score:"), 0, 2);
    tf->addWidget(bio(15, 4, "T1Score"), 0, 3);
    tf->addWidget(label("Test2:"), 1, 0);
    tf->addWidget(bio(11, 8, "T2Name"), 1, 1);
    tf->addWidget(label("Score:"), 1, 2);
    tf->addWidget(bio(16, 4, "T2Score"), 1, 3);
    tf->addWidget(label("Test3:"), 2, 0);
    tf->addWidget(bio(12, 8, "T3Name"), 2, 1);
    tf->addWidget(bio(13, 8, "T3SName1"), 2, 2);
    tf->addWidget(bio(17, 4, "T3Score1"), 2, 3);
    tf->addWidget(bio(14, 8, "T3SName2"), 3, 2);
    tf->addWidget(bio(18, 4, "T3Score2"), 3, 3);
    tf->setRowStretch(4, 1);

    auto* schoolRow = new QHBoxLayout;
    schoolRow->addWidget(school, 3);
    schoolRow->addWidget(testing, 2);

    // --- Other Swim Team, with the picture at its right ---
    auto* other = new QGroupBox(QStringLiteral("Other Swim Team"), this);
    auto* of = new QGridLayout(other);
    of->addWidget(label("Team:"), 0, 0);
    of->addWidget(bio(22, 30, "Oth_Team"), 0, 1, 1, 4);
    of->addWidget(label("Coach:"), 1, 0);
    of->addWidget(bio(23, 30, "Oth_Coach"), 1, 1, 1, 4);
    of->addWidget(label("Phone:"), 2, 0);
    of->addWidget(bio(24, 20, "Oth_Phone"), 2, 1, 1, 4);
    of->addWidget(label("Activities:"), 3, 0);
    of->addWidget(bio(25, 50, "Activities"), 3, 1, 1, 4);
    of->addWidget(label("Camps/Clinics:"), 4, 0);
    of->addWidget(bio(26, 50, "Camps"), 4, 1, 1, 4);
    of->addWidget(label("Comments:"), 5, 0, Qt::AlignTop);
    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setTabChangesFocus(true);
    txtInfo->setFixedHeight(60);
    connect(txtInfo, &QPlainTextEdit::textChanged, this, [this] {
        if (txtInfo->toPlainText().size() > 255) {
            txtInfo->setPlainText(txtInfo->toPlainText().left(255));
            txtInfo->moveCursor(QTextCursor::End);
        }
    });
    of->addWidget(txtInfo, 5, 1, 1, 4);
    of->addWidget(label("Height:"), 6, 0);
    auto* measures = new QHBoxLayout;
    m_feet = bio(27, 1, QString(), kDigits);
    m_inches = bio(75, 2, QString(), kDigits);
    m_feet->setMaximumWidth(40);
    m_inches->setMaximumWidth(40);
    measures->addWidget(m_feet);
    measures->addWidget(label("ft"));
    measures->addWidget(m_inches);
    measures->addWidget(label("in"));
    measures->addSpacing(16);
    measures->addWidget(label("Weight:"));
    QLineEdit* weight = bio(28, 3, "Weight", kDigits);
    weight->setMaximumWidth(50);
    measures->addWidget(weight);
    measures->addWidget(label("pounds"));
    measures->addSpacing(16);
    chkVideo = new QCheckBox(QStringLiteral("Has Video"), this);
    chkVideo->setObjectName(QStringLiteral("chkVideo"));
    measures->addWidget(chkVideo);
    measures->addStretch();
    of->addLayout(measures, 6, 1, 1, 4);
    of->setColumnStretch(1, 1);

    auto* pictureColumn = new QVBoxLayout;
    SwimPict = new QLabel(this);
    SwimPict->setObjectName(QStringLiteral("SwimPict"));
    SwimPict->setFrameShape(QFrame::StyledPanel);
    SwimPict->setAlignment(Qt::AlignCenter);
    SwimPict->setFixedSize(161, 121); // 2415 x 1815 twips
    SwimPict->installEventFilter(this);
    SSComPicture = new QPushButton(QStringLiteral("Load Swimmer's Picture"), this);
    SSComPicture->setObjectName(QStringLiteral("SSComPicture"));
    connect(SSComPicture, &QPushButton::clicked, this, &frmRecr::SSComPicture_Click);
    pictureColumn->addStretch();
    pictureColumn->addWidget(SwimPict, 0, Qt::AlignHCenter);
    pictureColumn->addWidget(SSComPicture);

    auto* otherRow = new QHBoxLayout;
    otherRow->addWidget(other, 1);
    otherRow->addLayout(pictureColumn);

    // --- Buttons ---
    static const char* const captions[] = {"OK", "Cancel", "Print Recruiting Report"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        cmdSave[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdSave[i]->setObjectName(QStringLiteral("cmdSave(%1)").arg(i));
        cmdSave[i]->setAutoDefault(false);
    }
    buttons->addWidget(cmdSave[2]);
    buttons->addStretch();
    buttons->addWidget(cmdSave[0]);
    buttons->addWidget(cmdSave[1]);
    connect(cmdSave[0], &QPushButton::clicked, this, [this] {
        if (SaveRecruitingInfo()) accept();
    });
    connect(cmdSave[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSave[2], &QPushButton::clicked, this, &frmRecr::RecruitingReport);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(schoolRow);
    layout->addLayout(otherRow);
    layout->addLayout(buttons);

    installHelpKey(this);
    auto* altC = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
    altC->setContext(Qt::WidgetWithChildrenShortcut);
    connect(altC, &QShortcut::activated, this, &QDialog::reject);
}

QLineEdit* frmRecr::bio(int index, int limit, const QString& field, const QString& allowed) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtBio(%1)").arg(index));
    box->setMaxLength(limit);
    if (!allowed.isEmpty()) box->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), box));
    if (!field.isEmpty()) m_fieldBoxes.insert(field, box);
    return box;
}

void frmRecr::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened) return;
    m_opened = true;
    m_found = basErrors::guarded(
        QStringLiteral("frmRecr.Form_Load"), [&] { return athletes::EnsureRecruitingRow(theAthlete); },
        [] { return false; });
    if (!m_found) {
        MsgBox(QStringLiteral("Athlete not found"));
        // Without its own row nothing may be saved or printed.
        cmdSave[0]->setEnabled(false);
        cmdSave[2]->setEnabled(false);
        SSComPicture->setEnabled(false);
        return;
    }
    LoadFields();
}

void frmRecr::LoadFields() {
    try {
        lblAthlete->setText(athletes::RecruitingNameLine(theAthlete));
        const athletes::RecruitingBoxes stored = athletes::LoadRecruitingBoxes(theAthlete);
        for (auto it = m_fieldBoxes.cbegin(); it != m_fieldBoxes.cend(); ++it)
            it.value()->setText(stored.texts.value(it.key()));
        txtInfo->setPlainText(stored.texts.value(QStringLiteral("Comments")));
        txtState->setText(stored.texts.value(QStringLiteral("HS_State")));
        m_feet->setText(stored.feet);
        m_inches->setText(stored.inches);
        if (!stored.picture.trimmed().isEmpty()) loadPicture(stored.picture);
        chkVideo->setChecked(stored.video);
    } catch (const std::exception& e) {
        MsgBox(basErrors::toError(e).description());
    }
}

void frmRecr::loadPicture(const QString& file) {
    QPixmap pixmap;
    if (!pixmap.load(file)) {
        MsgBox(QStringLiteral("Cannot open ") + file);
        return;
    }
    SwimPict->setPixmap(pixmap.scaled(SwimPict->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    SwimPict->setProperty("pictureFile", file);
}

athletes::RecruitingBoxes frmRecr::boxes() const {
    athletes::RecruitingBoxes b;
    for (auto it = m_fieldBoxes.cbegin(); it != m_fieldBoxes.cend(); ++it)
        b.texts.insert(it.key(), it.value()->text());
    b.texts.insert(QStringLiteral("Comments"), txtInfo->toPlainText());
    b.texts.insert(QStringLiteral("HS_State"), txtState->text());
    b.feet = m_feet->text();
    b.inches = m_inches->text();
    b.video = chkVideo->isChecked();
    b.picture = m_newPicturePath;
    return b;
}

bool frmRecr::SaveRecruitingInfo() {
    if (!m_found) return false;
    return basErrors::guarded(
        QStringLiteral("frmRecr.SaveRecruitingInfo"),
        [&] {
            athletes::SaveRecruitingInfo(theAthlete, boxes());
            return true;
        },
        [] { return false; });
}

void frmRecr::RecruitingReport() {
    if (!m_found) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    basErrors::guarded(
        QStringLiteral("frmRecr.RecruitingReport"), [&] { return athletes::RecruitingReport(theAthlete, boxes()); },
        [] { return false; });
    QApplication::restoreOverrideCursor();
}

void frmRecr::SSComPicture_Click() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Import Picture");
    spec.folder = AppPaths::programFolder().left(1) == QLatin1String("/") ? QStringLiteral("/")
                                                                            : AppPaths::programFolder().left(2);
    spec.filters = {QStringLiteral("Picture files (*.bmp)")};
    const QString chosen = prompt().openFile(spec);
    // A cancelled chooser changes nothing.
    if (chosen.isEmpty()) return;
    const QString path = chosen.toUpper();
    if (path.size() > 60) {
        MsgBox(QStringLiteral("The file name and path exceeds 60 characters.") + QLatin1Char('\r') +
               QStringLiteral("Please pick another picture or move your picture to a directory with a shorter path."));
        return;
    }
    if (!path.contains(QLatin1String(".BMP"))) {
        MsgBox(QStringLiteral("No BMP file selected"));
        return;
    }
    QPixmap pixmap;
    if (!pixmap.load(chosen)) {
        MsgBox(QStringLiteral("Cannot open ") + chosen);
        return;
    }
    SwimPict->setPixmap(pixmap.scaled(SwimPict->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_newPicturePath = path;
}

void frmRecr::SwimPict_Click() {
    // Enlarged: 4000 x 6000 twips; back to its place's 2415 x 1815.
    m_enlarged = !m_enlarged;
    if (m_enlarged)
        SwimPict->setFixedSize(267, 400);
    else
        SwimPict->setFixedSize(161, 121);
    const QString file = SwimPict->property("pictureFile").toString();
    QPixmap pixmap;
    if (!m_newPicturePath.isEmpty() ? pixmap.load(m_newPicturePath) : pixmap.load(file))
        SwimPict->setPixmap(pixmap.scaled(SwimPict->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool frmRecr::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SwimPict && event->type() == QEvent::MouseButtonRelease) SwimPict_Click();
    return QDialog::eventFilter(watched, event);
}

} // namespace kvr
