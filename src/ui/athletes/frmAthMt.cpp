/*
 * Edits one swimmer: names, birth date, contacts, medical notes, time defaults and picture.
 * ForEdit and m_athlete say whether a stored swimmer is changed or a new one added. On showing,
 * LoadFields fills the boxes and Form_Activate then sets up siblings, picture and last name.
 * SaveAthlete collects the boxes into a record, lets the core write it, and takes back the key and
 * whether a merge took place. Contact boxes travel both ways through m_infoBoxes, keyed by field
 * name, and a newly chosen picture waits in m_pendingPicture until the swimmer is saved.
 */
#include "ui/athletes/frmAthMt.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/athletes/AthleteRecord.h"
#include "core/session/AthletePictures.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/athletes/frmMerge.h"
#include "ui/athletes/frmRecr.h"
#include "ui/widgets/BoxFit.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/NameBox.h"
#include "ui_frmAthMt.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvr {

namespace {

// The .bmp is preferred to the .png. When neither is a file the .bmp path is still returned, and
// setPicture then clears the image because the load fails.
QString defaultPicture() {
    const QString folder = AppPaths::programFolder();
    for (const char* name : {"KVR-E.bmp", "KVR-E.png"}) {
        const QString file = AppPaths::findNoCase(folder, QString::fromLatin1(name));
        if (QFileInfo(file).isFile()) return file;
    }
    return AppPaths::findNoCase(folder, QStringLiteral("KVR-E.bmp"));
}

} // namespace

frmAthMt::frmAthMt(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmAthMt) {
    m_ui->setupUi(this);
    nameArrays(this);

    // These are plain pointers to widgets the form owns, so they can be taken only after setupUi
    // has built them.
    txtFirst = m_ui->txtFirst;
    txtInit = m_ui->txtInit;
    txtPref = m_ui->txtPref;
    txtID = m_ui->txtID;
    lblLast = m_ui->lblLast;
    lblAge = m_ui->lblAge;
    ImgRVII = m_ui->ImgRVII;
    SSDBirth = m_ui->SSDBirth;
    CSCboSibling = m_ui->CSCboSibling;
    cmdSibling = m_ui->cmdSibling;
    cmdGetPic = m_ui->cmdGetPic;
    cmdRecruit = m_ui->cmdRecruit;
    tabs = m_ui->tabAthlete;
    // Both lookups give null for a name the form does not have. LoadFields and SaveAthlete use
    // every entry of m_infoBoxes without a null check, so each name below must match a box
    // exactly.
    const auto box = [this](const QString& name) { return findChild<QLineEdit*>(name); };
    const auto indexed = [this](const char* name, int index) {
        return findChild<QLineEdit*>(arrayName(QString::fromLatin1(name), index));
    };

    // Name boxes keep every character a stored name can hold and name any they refuse.
    for (QLineEdit* name : {txtFirst, txtPref, txtInit}) makeNameBox(name);
    fitBoxTo(txtInit, QStringLiteral("W"));
    SSOSex = {m_ui->SSOSex__0, m_ui->SSOSex__1};

    connect(SSDBirth, &DateBox::editingFinished, this, [this] {
        // Leaving for Cancel does not compute the age.
        QWidget* next = QApplication::focusWidget();
        // The "Cancel" tag is put on the second save button further down. When no widget of the
        // program has the focus, next is null and the age is still computed.
        if (!next || next->property("Tag").toString() != QLatin1String("Cancel")) SSDBirth_LostFocus();
    });

    // The sibling list: first name and address in two columns.
    m_siblingRows = new QStandardItemModel(0, 2, CSCboSibling);
    auto* siblingView = new QTreeView(CSCboSibling);
    siblingView->setRootIsDecorated(false);
    siblingView->setHeaderHidden(true);
    siblingView->setAllColumnsShowFocus(true);
    CSCboSibling->setModel(m_siblingRows);
    // The combo box gives its model to the view and takes ownership of it. The tree view is what
    // makes both columns visible in the open list; the closed box shows the first one, the first
    // name.
    CSCboSibling->setView(siblingView);
    siblingView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    siblingView->setMinimumWidth(fontMetrics().averageCharWidth() * 45);
    // A list that adjusted to its contents would resize itself outside the layout a moment after its
    // rows change (while the user types): it keeps room for a first name instead.
    CSCboSibling->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CSCboSibling->setMinimumContentsLength(20);
    CSCboSibling->setVisible(false);
    cmdSibling->setVisible(false);
    connect(cmdSibling, &QPushButton::clicked, this, &frmAthMt::cmdSibling_Click);
    connect(cmdGetPic, &QPushButton::clicked, this, &frmAthMt::cmdGetPic_Click);
    // Alt+P belongs to the Primary Contact tab as well: Ctrl+P chooses the picture.
    pressedByKey(cmdGetPic, QKeySequence(Qt::CTRL | Qt::Key_P), this);
    cmdGetPic->setToolTip(QStringLiteral("Choose the picture (Ctrl+P)"));

    // The contact and medical boxes by ATHINFO field; name boxes take names only.
    for (int i = 0; i < 2; ++i) {
        // The field names number the two contacts in different ways. Address fields carry no
        // suffix for the first and "2" for the second, phones carry "1" and "2", and names carry
        // the role: "City", "DayP1" and "PrimaryLast" against "City2", "DayP2" and
        // "SecondaryLast".
        const QString two = i == 0 ? QString() : QStringLiteral("2");
        const QString n = QString::number(i + 1);
        const QString role = i == 0 ? QStringLiteral("Primary") : QStringLiteral("Secondary");
        m_infoBoxes.insert(role + QStringLiteral("Last"), indexed("txtContactLast", i));
        m_infoBoxes.insert(role + QStringLiteral("First1"), indexed("txtContactFirst1", i));
        m_infoBoxes.insert(role + QStringLiteral("First2"), indexed("txtContactFirst2", i));
        m_infoBoxes.insert(QStringLiteral("MailTo") + two, indexed("txtMailTo", i));
        m_infoBoxes.insert(QStringLiteral("Addr") + two, indexed("txtAddress", i));
        m_infoBoxes.insert(QStringLiteral("SecAddr") + two, indexed("txtSecAddress", i));
        m_infoBoxes.insert(QStringLiteral("City") + two, indexed("txtCity", i));
        m_infoBoxes.insert(QStringLiteral("State") + two, indexed("txtState", i));
        m_infoBoxes.insert(QStringLiteral("ZIP") + two, indexed("txtZIP", i));
        m_infoBoxes.insert(QStringLiteral("Cntry") + two, indexed("txtCountry", i));
        // A state or country is a code of three letters; a ZIP code shows its ten characters.
        fitBoxTo(indexed("txtState", i), QStringLiteral("WWW"));
        fitBoxTo(indexed("txtCountry", i), QStringLiteral("WWW"));
        showCharacters(indexed("txtZIP", i), 10);
        m_infoBoxes.insert(QStringLiteral("EMail") + two, indexed("txtEmail", i));
        m_infoBoxes.insert(QStringLiteral("DayP") + n, box(QStringLiteral("txtDayPhone") + n));
        m_infoBoxes.insert(QStringLiteral("EveP") + n, box(QStringLiteral("txtEveningPhone") + n));
        // The second box's object name is spelled with a capital H. The lookup is case-sensitive,
        // so this name can not be built from the number as the other phone names are.
        m_infoBoxes.insert(QStringLiteral("CellP") + n,
                           box(i == 0 ? QStringLiteral("txtMobilePhone1") : QStringLiteral("txtMobilePHone2")));
        m_infoBoxes.insert(QStringLiteral("FaxP") + n, box(QStringLiteral("txtFAX") + n));
        for (const char* name : {"txtContactLast", "txtContactFirst1", "txtContactFirst2"})
            makeNameBox(indexed(name, i));
    }
    static const char* const medical[] = {"DoctorName", "DoctorPhone", "EmerContact", "EmerPhone"};
    // The order of the names is the order of the txtMed boxes: box 0 is DoctorName and box 3 is
    // EmerPhone.
    for (int i = 0; i < 4; ++i) m_infoBoxes.insert(QString::fromLatin1(medical[i]), indexed("txtMed", i));
    makeNameBox(indexed("txtMed", 0));
    // These two are multi-line edits and do not fit the map of line edits, so LoadFields and
    // SaveAthlete carry them separately as MedCondition and Medication.
    txtMedical = {m_ui->txtMedical__0, m_ui->txtMedical__1};
    for (QPlainTextEdit* edit : txtMedical) {
        // At most 120 characters, as the field holds.
        connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
            const QString t = edit->toPlainText();
            if (t.size() > 120) {
                // Setting the text raises textChanged again; the second pass finds 120 characters
                // and stops. It also puts the cursor at the start, so the cursor is moved to the
                // end for typing to go on there.
                edit->setPlainText(t.left(120));
                edit->moveCursor(QTextCursor::End);
            }
        });
    }
    // The labels of every frame on the tabs share one column width.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("Emergency Contact Phone")) + 8;
    for (QFormLayout* f : tabs->findChildren<QFormLayout*>())
        for (int row = 0; row < f->rowCount(); ++row)
            if (QLayoutItem* item = f->itemAt(row, QFormLayout::LabelRole))
                if (item->widget()) item->widget()->setMinimumWidth(labelWidth);

    // On a narrow screen the time defaults go below the tabs, so that the contacts show whole.
    stackWhenShort(m_ui->layout17);

    // The time boxes take a time of day as "00:00 AM".
    for (int i = 0; i < 18; ++i) {
        TextTime[i] = indexed("TextTime", i);
        // The filter sends focus changes of the time boxes to eventFilter, which selects the text
        // on entry and tidies it on leaving.
        TextTime[i]->installEventFilter(this);
        fitBoxTo(TextTime[i], QStringLiteral("00:00 AM"));
    }

    // Index 0 saves and index 1 cancels; cmdSave_Click tells them apart by that number.
    m_cmdSave = ButtonArray::find(this, QStringLiteral("cmdSave"), [this](int i) { cmdSave_Click(i); });
    cmdSave = {m_cmdSave[0], m_cmdSave[1]};
    cmdSave[1]->setProperty("Tag", QStringLiteral("Cancel"));
    acceptOnEnter(cmdSave[0]);
    connect(cmdRecruit, &QPushButton::clicked, this, &frmAthMt::cmdRecruit_Click);

    // Esc closes through reject(); Alt+C comes with "&Cancel".
    installHelpKey(this);

    // Tab order: names, sex, ID, birth, the tabs, the times, the buttons.
    setTabOrder(txtFirst, txtInit);
    setTabOrder(txtInit, txtPref);
    setTabOrder(txtPref, SSOSex[0]);
    setTabOrder(SSOSex[0], SSOSex[1]);
    setTabOrder(SSOSex[1], txtID);
    setTabOrder(txtID, SSDBirth);
    // The sibling controls keep their place in the order even while hidden, because Qt skips
    // hidden widgets when Tab is pressed. Each call places its second widget after its first, so
    // the pairs must stay chained.
    setTabOrder(SSDBirth, CSCboSibling);
    setTabOrder(CSCboSibling, cmdSibling);
    setTabOrder(cmdSibling, cmdGetPic);
}

frmAthMt::~frmAthMt() = default;

// The fields are loaded only when m_start.begin() allows it, so that showing the window again does
// not overwrite what was typed. Form_Activate runs at each show unless m_recruitOpen is set, which
// cmdRecruit_Click does and LoadFields undoes.
void frmAthMt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_start.begin()) LoadFields();
    if (!m_recruitOpen) Form_Activate();
}

// Runs at the start and once more after a merge from cmdRecruit_Click, so the edit branch must
// replace whatever the boxes held before.
void frmAthMt::LoadFields() {
    m_start.begin();
    m_recruitOpen = false;
    const bool clock12 = m_ws.session().gClock12;
    if (ForEdit) {
        const std::optional<athletes::AthleteRecord> record = basErrors::guarded(
            QStringLiteral("frmAthMt.LoadFields"), [&] { return athletes::LoadAthlete(m_ws.database(), m_athlete); },
            [] { return std::optional<athletes::AthleteRecord>(); });
        if (!record) {
            MsgBox(QStringLiteral("Athlete not found"));
            return;
        }
        txtFirst->setText(record->first);
        txtInit->setText(record->initial);
        txtPref->setText(record->pref);
        txtID->setText(record->idNo);
        if (record->sex == QLatin1String("M"))
            SSOSex[0]->setChecked(true);
        else
            SSOSex[1]->setChecked(true);
        // Cleared first because a record without a birth date sets neither control, and the date
        // and age of a swimmer shown earlier would stay.
        SSDBirth->clear();
        lblAge->clear();
        if (record->birth.isValid()) {
            SSDBirth->setDate(record->birth);
            lblAge->setText(QString::number(basUtil::AgeOnDate(record->birth, QDate::currentDate())));
        }
        // Each default text is read back by TimeFromBox and used without a check, so the default
        // texts must always be readable times.
        const std::array<QString, 18> defaults = athletes::DefaultTimeTexts(clock12);
        for (int i = 0; i < 18; ++i) {
            // Rows from before the time defaults existed get the new swimmer's defaults.
            const QTime stored = record->times[i].isValid() ? record->times[i] : *athletes::TimeFromBox(defaults[i]);
            TextTime[i]->setText(athletes::TimeBoxText(stored, clock12));
        }
        // A field the record lacks gives empty text, which also clears what the box held.
        for (auto it = m_infoBoxes.cbegin(); it != m_infoBoxes.cend(); ++it)
            it.value()->setText(record->info.value(it.key()));
        txtMedical[0]->setPlainText(record->info.value(QStringLiteral("MedCondition")));
        txtMedical[1]->setPlainText(record->info.value(QStringLiteral("Medication")));
    } else {
        // Key 0 stands for a swimmer not yet stored. Only the time boxes need filling here; the
        // other boxes stay as they are.
        m_athlete = 0;
        const std::array<QString, 18> defaults = athletes::DefaultTimeTexts(clock12);
        for (int i = 0; i < 18; ++i)
            TextTime[i]->setText(defaults[i]);
    }
}

// Refreshes what depends on the database rather than on typed text: the sibling list, the picture
// and the last name. With no database open or no swimmer in it, the sibling controls are left
// untouched, hidden as the constructor made them.
void frmAthMt::Form_Activate() {
    const int count = m_ws.isOpen() ? athletes::AthleteCount(m_ws.database()) : 0;
    QString picture = defaultPicture();
    if (count >= 1) {
        m_siblings = athletes::SiblingList(m_ws.database(), m_athlete, ForEdit);
        // The old rows go first, so that row i of the list stays entry i of m_siblings;
        // cmdSibling_Click relies on that match.
        m_siblingRows->removeRows(0, m_siblingRows->rowCount());
        for (const athletes::Sibling& sibling : m_siblings)
            m_siblingRows->appendRow({new QStandardItem(sibling.first), new QStandardItem(sibling.addr)});
        const bool any = !m_siblings.isEmpty();
        CSCboSibling->setVisible(any);
        cmdSibling->setVisible(any);
        if (any) CSCboSibling->setCurrentIndex(0);
        if (ForEdit && m_athlete != 0) picture = athletes::AthletePicturePath(m_ws.session(), m_athlete);
    }
    // A picture chosen but not yet saved wins over the stored one, and a path that is no file
    // falls back to the default picture.
    if (!m_pendingPicture.isEmpty()) picture = m_pendingPicture;
    if (!QFileInfo(picture).isFile()) picture = defaultPicture();
    setPicture(picture);
    // A new swimmer shows the user name as last name, and a stored one shows its own. This is a
    // label only: SaveAthlete does not copy it into the record.
    lblLast->setText(athletes::UserName(m_ws.session()));
    athletes::AthleteRow row;
    if (ForEdit && m_athlete != 0 && athletes::FindAthlete(m_ws.database(), m_athlete, row)) lblLast->setText(row.last);
    txtFirst->setFocus();
}

// The picture is scaled to fit inside the image box with its proportions kept, so one side may be
// left partly empty.
void frmAthMt::setPicture(const QString& file) {
    QPixmap pixmap;
    if (pixmap.load(file))
        ImgRVII->setPixmap(pixmap.scaled(ImgRVII->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        ImgRVII->clear();
}

// Shows at most one message, for the first test that fails, and returns the keyboard to the box.
// An empty box passes, as the birth date is optional, and so does today's date.
bool frmAthMt::birthDateOK() {
    QString problem;
    if (SSDBirth->outOfRange())
        problem = QStringLiteral("The birth date is out of range.  ") + SSDBirth->rangeText();
    else if (!SSDBirth->isEmpty() && !SSDBirth->hasDate())
        // The form the box's own hint gives: the user's order of day, month and year.
        problem = QStringLiteral("The birth date is not a date.  ") + DateBox::expectedForm();
    else if (SSDBirth->hasDate() && SSDBirth->date() > QDate::currentDate())
        problem = QStringLiteral("The birth date cannot be later than today.");
    if (problem.isEmpty()) return true;
    MsgBox(problem);
    SSDBirth->setFocus();
    return false;
}

// Returns true once the record is written, either as its own swimmer or merged into another. The
// birth date is checked before anything else, so a bad one stops the save before the core is
// called.
bool frmAthMt::SaveAthlete() {
    if (!birthDateOK()) return false;
    athletes::AthleteRecord record;
    record.key = ForEdit ? m_athlete : 0;
    record.first = txtFirst->text();
    record.initial = txtInit->text();
    record.pref = txtPref->text();
    record.idNo = txtID->text();
    record.sex = SSOSex[0]->isChecked() ? QStringLiteral("M") : SSOSex[1]->isChecked() ? QStringLiteral("F") : QString();
    // Without a date the record's birth stays invalid, which LoadFields shows as an empty box.
    if (SSDBirth->hasDate()) record.birth = SSDBirth->date();
    for (auto it = m_infoBoxes.cbegin(); it != m_infoBoxes.cend(); ++it)
        record.info.insert(it.key(), it.value()->text());
    record.info.insert(QStringLiteral("MedCondition"), txtMedical[0]->toPlainText());
    record.info.insert(QStringLiteral("Medication"), txtMedical[1]->toPlainText());
    std::array<QString, 18> boxes;
    for (int i = 0; i < 18; ++i)
        boxes[i] = TextTime[i]->text();

    // Stays at -1 unless the save names a time box as the reason for refusing; 3, for example,
    // sends the keyboard to TextTime[3].
    int timeBox = -1;
    // The core gets the question about merging as a callback, which keeps the dialog out of it.
    // The choice is read after exec() returns, while the dialog still exists.
    const athletes::SaveOutcome outcome = athletes::SaveAthlete(
        m_ws.session(), m_ws.database(), record, boxes, ForEdit,
        [this] {
            frmMerge dialog(this);
            dialog.exec();
            return dialog.MergeOption();
        },
        &timeBox);
    if (outcome == athletes::SaveOutcome::Refused) {
        // A refused time takes the keyboard to its box; any other refusal to the first name.
        QLineEdit* box = timeBox >= 0 ? TextTime[timeBox] : txtFirst;
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return false;
    }
    m_merged = outcome == athletes::SaveOutcome::Merged;
    // A merge makes the kept swimmer current when either of the two was.
    if (outcome == athletes::SaveOutcome::Merged &&
        (m_ws.currentSwimmer() == m_athlete || m_ws.currentSwimmer() == record.key))
        m_ws.setCurrentSwimmer(record.key);
    // Must follow the comparison above, which needs the key from before the save. If swimmer 7 is
    // merged into 3, a current swimmer of 7 or 3 becomes 3, and only then does m_athlete change to
    // 3.
    m_athlete = record.key;
    // The picture is stored under the swimmer's key, which a new swimmer has only from here on. If
    // storing fails, the choice stays pending and the method still returns true, because the
    // record itself is written.
    if (outcome == athletes::SaveOutcome::Saved && !m_pendingPicture.isEmpty()) {
        if (athletes::StoreAthletePicture(m_ws.session(), m_athlete, m_pendingPicture))
            m_pendingPicture.clear();
        else
            MsgBox(QStringLiteral("Cannot open ") + m_pendingPicture);
    }
    return true;
}

// A refused save leaves the window open with everything typed still in it.
void frmAthMt::cmdSave_Click(int index) {
    if (index == 1) {
        reject();
        return;
    }
    if (SaveAthlete()) accept();
}

// The recruiting window works on a stored swimmer's key, so the swimmer is saved first and a
// refused save opens nothing.
void frmAthMt::cmdRecruit_Click() {
    if (!SaveAthlete()) return;
    m_recruitOpen = true;
    {
        frmRecr recruiting(m_ws, this);
        recruiting.theAthlete = m_athlete;
        recruiting.exec();
    }
    // The swimmer is on file now, so a later OK must update that record instead of adding a second
    // one.
    ForEdit = true;
    if (!m_merged) return;
    // Merged into the swimmer on file: the window edits that swimmer now, and what was typed for the
    // one merged away is gone with it. It shows the kept swimmer's stored record.
    m_pendingPicture.clear();
    LoadFields();
    Form_Activate();
}

// Only remembers and shows the chosen file; SaveAthlete stores it. Leaving the file dialog without
// a choice keeps the earlier picture.
void frmAthMt::cmdGetPic_Click() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Import Backgound Picture");
    spec.folder = AppPaths::programFolder();
    spec.fileName = QStringLiteral("KVR-E.bmp");
    spec.filters = {QStringLiteral("Picture Files (*.bmp)")};
    const QString file = prompt().openFile(spec);
    if (file.isEmpty()) return;
    // The last three characters are compared in capitals, so "photo.Bmp" is accepted as well as
    // "photo.bmp".
    if (file.right(3).toUpper() != QLatin1String("BMP")) {
        MsgBox(QStringLiteral("Background picture must be a .bmp file."));
        return;
    }
    if (!QFileInfo(file).isFile()) {
        MsgBox(QStringLiteral("Cannot open ") + file);
        return;
    }
    // Kept under the swimmer's key once the swimmer is saved.
    m_pendingPicture = file;
    setPicture(file);
}

void frmAthMt::cmdSibling_Click() {
    const int i = CSCboSibling->currentIndex();
    // The index is -1 when nothing is selected.
    if (i < 0 || i >= m_siblings.size()) return;
    const athletes::Sibling& sibling = m_siblings[i];
    // Copies the address, e-mail and three phones into the first contact only; contact names,
    // MailTo and the mobile phone are not touched. Text already in these boxes is replaced, also
    // by an empty value.
    for (const char* field : {"Addr", "SecAddr", "City", "State", "Cntry", "ZIP", "EMail", "DayP1", "EveP1", "FaxP1"}) {
        const QString f = QString::fromLatin1(field);
        if (QLineEdit* box = m_infoBoxes.value(f)) box->setText(sibling.info.value(f));
    }
}

// The text is replaced by what ValidTime returns for the session's 12 or 24 hour clock, the same
// setting LoadFields uses to fill the box.
void frmAthMt::TextTime_LostFocus(int index) {
    QLineEdit* box = TextTime[index];
    box->setText(athletes::ValidTime(box->text(), m_ws.session().gClock12));
}

void frmAthMt::SSDBirth_LostFocus() {
    // No age for a date to come: the save refuses it.
    const QDate birth = SSDBirth->date();
    // Today still counts as a birth date here, in line with birthDateOK.
    if (birth.isValid() && birth <= QDate::currentDate())
        lblAge->setText(QString::number(basUtil::AgeOnDate(birth, QDate::currentDate())));
    else if (birth.isValid() || SSDBirth->hasUnreadText())
        lblAge->clear();
}

// Watches the time boxes. The filter runs before the box handles its own focus event, so the zero
// timer puts off selecting the text until that is done. The event is then passed on, so the box
// still gets its normal focus handling.
bool frmAthMt::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 18; ++i) {
        if (watched != TextTime[i]) continue;
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, TextTime[i], &QLineEdit::selectAll);
        else if (event->type() == QEvent::FocusOut)
            TextTime_LostFocus(i);
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvr
