#include "ui/athletes/frmRecr.h"

#include "core/services/Workspace.h"
#include "core/app/AppPaths.h"
#include "core/app/basErrors.h"
#include "ui/widgets/BoxFit.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"
#include "platform/grid/Twips.h"
#include "platform/prompt/Prompt.h"
#include "ui_frmRecr.h"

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
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kvr {

namespace {
const QString kDigits = QStringLiteral("[0-9]*");
}

frmRecr::frmRecr(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmRecr) {
    m_ui->setupUi(this);
    nameArrays(this);
    // On a narrow screen the testing goes below the school and the picture below the other team, so
    // that every box shows its value whole.
    stackWhenShort(m_ui->layout8);
    stackWhenShort(m_ui->layout9);

    // Each box by its field; the limits are the form's, the characters allowed are set here.
    static const struct {
        int index;
        const char* field;
        bool digits;
    } fields[] = {{0, "HS_Name", false},    {1, "HS_Phone", false},     {2, "HS_Addr", false},   {3, "HS_City", false},
                  {4, "HS_ZIP", false},     {5, "Grad", true},          {6, "HS_GPA", false},    {7, "HS_Rank", true},
                  {8, "HS_Num", true},      {9, "HS_Coach", false},     {19, "HS_Study", false}, {20, "Awards", false},
                  {21, "Add_Info", false},  {10, "T1Name", false},      {15, "T1Score", false},  {11, "T2Name", false},
                  {16, "T2Score", false},   {12, "T3Name", false},      {13, "T3SName1", false}, {17, "T3Score1", false},
                  {14, "T3SName2", false},  {18, "T3Score2", false},    {22, "Oth_Team", false}, {23, "Oth_Coach", false},
                  {24, "Oth_Phone", false}, {25, "Activities", false},  {26, "Camps", false},    {28, "Weight", true}};
    for (const auto& f : fields) {
        QLineEdit* box = bio(f.index);
        if (f.digits) box->setValidator(new QRegularExpressionValidator(QRegularExpression(kDigits), box));
        m_fieldBoxes.insert(QString::fromLatin1(f.field), box);
    }
    bio(6)->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), bio(6)));
    m_feet = bio(27);
    m_inches = bio(75);
    for (QLineEdit* box : {m_feet, m_inches})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(kDigits), box));
    txtState = m_ui->txtState;
    txtState->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), txtState));
    lblAthlete = m_ui->lblAthlete;
    lblAthlete->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    txtInfo = m_ui->txtInfo;
    chkVideo = m_ui->chkVideo;
    SwimPict = m_ui->SwimPict;
    SSComPicture = m_ui->SSComPicture;
    SwimPict->installEventFilter(this);
    // Ctrl+L enlarges the picture and makes it small again, as a click on it does.
    keyRuns(this, QKeySequence(Qt::CTRL | Qt::Key_L), [this] { SwimPict_Click(); });
    SwimPict->setToolTip(QStringLiteral("Click or Ctrl+L: enlarge or restore the picture"));
    connect(txtInfo, &QPlainTextEdit::textChanged, this, [this] {
        if (txtInfo->toPlainText().size() > 255) {
            txtInfo->setPlainText(txtInfo->toPlainText().left(255));
            txtInfo->moveCursor(QTextCursor::End);
        }
    });
    connect(SSComPicture, &QPushButton::clicked, this, &frmRecr::SSComPicture_Click);

    m_cmdSave = ButtonArray::find(this, QStringLiteral("cmdSave"), [this](int i) {
        if (i == 0 && SaveRecruitingInfo()) accept();
        if (i == 1) reject();
        if (i == 2) RecruitingReport();
    });
    // Enter in a field presses OK, which saves.
    acceptOnEnter(qobject_cast<QPushButton*>(m_cmdSave[0]));

    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);
}

frmRecr::~frmRecr() = default;

QLineEdit* frmRecr::bio(int index) const { return findChild<QLineEdit*>(arrayName(QStringLiteral("txtBio"), index)); }

void frmRecr::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_start.shown([this] {
        m_found = basErrors::guarded(
            QStringLiteral("frmRecr.Form_Load"), [&] { return athletes::EnsureRecruitingRow(m_ws.database(), theAthlete); },
            [] { return false; });
        if (!m_found) {
            MsgBox(QStringLiteral("Athlete not found"));
            // Without its own row nothing may be saved or printed.
            m_cmdSave[0]->setEnabled(false);
            m_cmdSave[2]->setEnabled(false);
            SSComPicture->setEnabled(false);
            return true;
        }
        LoadFields();
        return true;
    });
}

void frmRecr::LoadFields() {
    try {
        lblAthlete->setText(athletes::RecruitingNameLine(m_ws.database(), theAthlete));
        const athletes::RecruitingBoxes stored = athletes::LoadRecruitingBoxes(m_ws.database(), theAthlete);
        for (auto it = m_fieldBoxes.cbegin(); it != m_fieldBoxes.cend(); ++it)
            it.value()->setText(stored.texts.value(it.key()));
        txtInfo->setPlainText(stored.texts.value(QStringLiteral("Comments")));
        txtState->setText(stored.texts.value(QStringLiteral("HS_State")));
        m_feet->setText(stored.feet);
        m_inches->setText(stored.inches);
        m_storedPicture = stored.picture.trimmed().isEmpty() ? QString() : stored.picture;
        if (!m_storedPicture.isEmpty()) loadPicture(m_storedPicture);
        chkVideo->setChecked(stored.video);
        // The name line and the boxes were filled after the layout was made: lay them out again.
        layout()->activate();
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
    m_picture = pixmap;
    showPicture();
}

void frmRecr::showPicture() {
    if (m_picture.isNull()) return;
    SwimPict->setPixmap(m_picture.scaled(SwimPict->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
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
            athletes::SaveRecruitingInfo(m_ws.database(), theAthlete, boxes());
            return true;
        },
        [] { return false; });
}

void frmRecr::RecruitingReport() {
    if (!m_found) return;
    // The report names the picture the window shows: the one chosen, else the stored one.
    athletes::RecruitingBoxes shown = boxes();
    if (shown.picture.isEmpty()) shown.picture = m_storedPicture;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    basErrors::guarded(
        QStringLiteral("frmRecr.RecruitingReport"),
        [&] { return athletes::RecruitingReport(m_ws.session(), m_ws.reportRunner(), theAthlete, shown); },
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
    // The path is kept as chosen: file names differ by letter case where the file system says so.
    if (chosen.size() > 60) {
        MsgBox(QStringLiteral("The file name and path exceeds 60 characters.") + QLatin1Char('\r') +
               QStringLiteral("Please pick another picture or move your picture to a directory with a shorter path."));
        return;
    }
    if (!chosen.contains(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        MsgBox(QStringLiteral("No BMP file selected"));
        return;
    }
    QPixmap pixmap;
    if (!pixmap.load(chosen)) {
        MsgBox(QStringLiteral("Cannot open ") + chosen);
        return;
    }
    m_picture = pixmap;
    showPicture();
    m_newPicturePath = chosen;
}

void frmRecr::SwimPict_Click() {
    // Enlarged, the picture lies over the window's top left at 500, 500 twips, 4000 x 6000 twips, within
    // the window and above its buttons: the window keeps its size and its buttons stay in reach. It lies
    // on the window itself, not in its body, which may scroll: the body keeps its size and place.
    // Smaller again, it goes back to its place of 2415 x 1815 twips.
    m_enlarged = !m_enlarged;
    if (m_enlarged) {
        QWidget* holder = SwimPict->parentWidget();
        m_pictPlace = new QWidget(holder);
        m_pictPlace->setFixedSize(SwimPict->size());
        if (holder->layout()) delete holder->layout()->replaceWidget(SwimPict, m_pictPlace);
        m_pictPlace->show();
        SwimPict->setParent(this);
        const double dpi = logicalDpiX();
        const QPoint at(twipsToPixels(500, dpi), twipsToPixels(500, dpi));
        const int bottom = m_cmdSave[0] ? m_cmdSave[0]->mapTo(this, QPoint(0, 0)).y() - at.y() : height() - 2 * at.y();
        const QSize room(width() - 2 * at.x(), bottom - at.y());
        SwimPict->setFixedSize(QSize(twipsToPixels(4000, dpi), twipsToPixels(6000, dpi)).boundedTo(room).expandedTo(QSize(161, 121)));
        SwimPict->move(at);
        SwimPict->show();
        SwimPict->raise();
    } else {
        SwimPict->setFixedSize(161, 121);
        if (m_pictPlace) {
            QWidget* holder = m_pictPlace->parentWidget();
            SwimPict->setParent(holder);
            if (holder->layout()) delete holder->layout()->replaceWidget(m_pictPlace, SwimPict);
            delete m_pictPlace;
            SwimPict->show();
        }
    }
    // Enlarged, the box covers what lies under it; in its place it is drawn as before.
    SwimPict->setAutoFillBackground(m_enlarged);
    showPicture();
}

bool frmRecr::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SwimPict && event->type() == QEvent::MouseButtonRelease) SwimPict_Click();
    return QDialog::eventFilter(watched, event);
}

} // namespace kvr
