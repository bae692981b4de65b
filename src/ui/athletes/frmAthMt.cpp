#include "ui/athletes/frmAthMt.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/athletes/AthleteRecord.h"
#include "core/session/Workspace.h"
#include "platform/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/athletes/frmMerge.h"
#include "ui/athletes/frmRecr.h"
#include "ui/widgets/DateBox.h"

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
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvr {

namespace {

QString arrayName(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Names: letters, blanks, apostrophes, hyphens and points.
QValidator* nameValidator(QObject* parent) {
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\p{L} .'\\-]*")), parent);
}

QString defaultPicture() {
    const QString folder = AppPaths::programFolder();
    for (const char* name : {"KVR-E.bmp", "KVR-E.png"}) {
        const QString file = AppPaths::findNoCase(folder, QString::fromLatin1(name));
        if (QFileInfo(file).isFile()) return file;
    }
    return AppPaths::findNoCase(folder, QStringLiteral("KVR-E.bmp"));
}

} // namespace

frmAthMt::frmAthMt(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmAthMt"));
    setWindowTitle(QStringLiteral("Athlete Information"));
    setModal(true);

    // --- Names, sex, ID, birth date, picture ---
    auto* names = new QGroupBox(this);
    auto* form = new QGridLayout(names);
    txtFirst = lineEdit(QStringLiteral("txtFirst"), 20);
    txtFirst->setValidator(nameValidator(txtFirst));
    txtInit = lineEdit(QStringLiteral("txtInit"), 1);
    txtInit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\p{L}?")), txtInit));
    txtInit->setMaximumWidth(40);
    txtPref = lineEdit(QStringLiteral("txtPref"), 20);
    txtPref->setValidator(nameValidator(txtPref));
    lblLast = new QLabel(this);
    lblLast->setObjectName(QStringLiteral("lblLast"));
    lblLast->setFrameShape(QFrame::StyledPanel);
    lblLast->setMinimumWidth(150);
    txtID = lineEdit(QStringLiteral("txtID"), 17);

    auto* sexBox = new QWidget(this);
    auto* sexLayout = new QHBoxLayout(sexBox);
    sexLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        SSOSex[i] = new QRadioButton(i == 0 ? QStringLiteral("Male") : QStringLiteral("Female"), sexBox);
        SSOSex[i]->setObjectName(arrayName("SSOSex", i));
        SSOSex[i]->setAutoExclusive(true);
        sexLayout->addWidget(SSOSex[i]);
    }
    sexLayout->addStretch();

    SSDBirth = new DateBox(this);
    SSDBirth->setObjectName(QStringLiteral("SSDBirth"));
    SSDBirth->setDateOrder(m_ws.session().gDateOrder);
    SSDBirth->setToolTip(QStringLiteral("For birthdates before 1930, pick off the drop-down calendar"));
    connect(SSDBirth, &DateBox::editingFinished, this, [this] {
        // Leaving for Cancel does not compute the age.
        QWidget* next = QApplication::focusWidget();
        if (!next || next->property("Tag").toString() != QLatin1String("Cancel")) SSDBirth_LostFocus();
    });
    lblAge = new QLabel(this);
    lblAge->setObjectName(QStringLiteral("lblAge"));
    lblAge->setMinimumWidth(30);

    form->addWidget(new QLabel(QStringLiteral("First Name"), this), 0, 0);
    form->addWidget(txtFirst, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Mid"), this), 0, 2);
    form->addWidget(txtInit, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Preferred Name"), this), 1, 0);
    form->addWidget(txtPref, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Last Name"), this), 2, 0);
    form->addWidget(lblLast, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("Sex"), this), 3, 0);
    form->addWidget(sexBox, 3, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("ID #"), this), 4, 0);
    form->addWidget(txtID, 4, 1);
    form->addWidget(new QLabel(QStringLiteral("Birth Date"), this), 5, 0);
    form->addWidget(SSDBirth, 5, 1);
    form->addWidget(new QLabel(QStringLiteral("Age"), this), 5, 2);
    form->addWidget(lblAge, 5, 3);
    form->setColumnStretch(1, 1);

    // The sibling list: first name and address in two columns.
    CSCboSibling = new QComboBox(this);
    CSCboSibling->setObjectName(QStringLiteral("CSCboSibling"));
    m_siblingRows = new QStandardItemModel(0, 2, CSCboSibling);
    auto* siblingView = new QTreeView(CSCboSibling);
    siblingView->setRootIsDecorated(false);
    siblingView->setHeaderHidden(true);
    siblingView->setAllColumnsShowFocus(true);
    CSCboSibling->setModel(m_siblingRows);
    CSCboSibling->setView(siblingView);
    siblingView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    siblingView->setMinimumWidth(fontMetrics().averageCharWidth() * 45);
    CSCboSibling->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    CSCboSibling->setVisible(false);
    cmdSibling = new QPushButton(QStringLiteral("Use Sibling Information"), this);
    cmdSibling->setObjectName(QStringLiteral("cmdSibling"));
    cmdSibling->setVisible(false);
    connect(cmdSibling, &QPushButton::clicked, this, &frmAthMt::cmdSibling_Click);
    form->addWidget(CSCboSibling, 6, 1);
    form->addWidget(cmdSibling, 6, 2, 1, 2);

    auto* pictureBox = new QVBoxLayout;
    ImgRVII = new QLabel(this);
    ImgRVII->setObjectName(QStringLiteral("ImgRVII"));
    ImgRVII->setFixedSize(160, 120);
    ImgRVII->setFrameShape(QFrame::StyledPanel);
    ImgRVII->setAlignment(Qt::AlignCenter);
    cmdGetPic = new QPushButton(QStringLiteral("&Picture..."), this);
    cmdGetPic->setObjectName(QStringLiteral("cmdGetPic"));
    connect(cmdGetPic, &QPushButton::clicked, this, &frmAthMt::cmdGetPic_Click);
    pictureBox->addWidget(ImgRVII);
    pictureBox->addWidget(cmdGetPic);
    pictureBox->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(names, 1);
    top->addLayout(pictureBox);

    // --- Contacts, medical data, event time defaults ---
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabAthlete"));
    tabs->addTab(buildContactTab(0), QStringLiteral("&Primary Contact"));
    tabs->addTab(buildContactTab(1), QStringLiteral("&Secondary Contact"));
    tabs->addTab(buildMedicalTab(), QStringLiteral("&Medical"));
    tabs->setUsesScrollButtons(false);
    tabs->setMinimumWidth(tabs->tabBar()->sizeHint().width() + 120);
    // The labels of every frame on the tabs share one column width.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("Emergency Contact Phone")) + 8;
    for (QFormLayout* f : tabs->findChildren<QFormLayout*>())
        for (int row = 0; row < f->rowCount(); ++row)
            if (QLayoutItem* item = f->itemAt(row, QFormLayout::LabelRole))
                if (item->widget()) item->widget()->setMinimumWidth(labelWidth);

    auto* middle = new QHBoxLayout;
    middle->addWidget(tabs, 1);
    middle->addWidget(buildTimeFrame());

    // --- Buttons ---
    cmdRecruit = new QPushButton(QStringLiteral("Recruiting"), this);
    cmdRecruit->setObjectName(QStringLiteral("cmdRecruit"));
    connect(cmdRecruit, &QPushButton::clicked, this, &frmAthMt::cmdRecruit_Click);
    cmdSave[0] = new QPushButton(QStringLiteral("&OK"), this);
    cmdSave[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    for (int i = 0; i < 2; ++i) {
        cmdSave[i]->setObjectName(arrayName("cmdSave", i));
        cmdSave[i]->setAutoDefault(false);
        connect(cmdSave[i], &QPushButton::clicked, this, [this, i] { cmdSave_Click(i); });
    }
    cmdSave[1]->setProperty("Tag", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRecruit);
    buttons->addStretch();
    buttons->addWidget(cmdSave[0]);
    buttons->addWidget(cmdSave[1]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // Esc closes through reject(); Alt+C comes with "&Cancel".
    installHelpKey(this);

    // Tab order: names, sex, ID, birth, the tabs, the times, the buttons.
    setTabOrder(txtFirst, txtInit);
    setTabOrder(txtInit, txtPref);
    setTabOrder(txtPref, SSOSex[0]);
    setTabOrder(SSOSex[0], SSOSex[1]);
    setTabOrder(SSOSex[1], txtID);
    setTabOrder(txtID, SSDBirth);
    setTabOrder(SSDBirth, CSCboSibling);
    setTabOrder(CSCboSibling, cmdSibling);
    setTabOrder(cmdSibling, cmdGetPic);
}

QLineEdit* frmAthMt::lineEdit(const QString& name, int maxLength) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

QWidget* frmAthMt::buildContactTab(int i) {
    auto* page = new QWidget(this);
    const bool primary = i == 0;
    auto* mailing = new QGroupBox(primary ? QStringLiteral("Primary Mailing Information")
                                          : QStringLiteral("Secondary Mailing Information"),
                                  page);
    auto* mf = new QFormLayout(mailing);
    const QString two = primary ? QString() : QStringLiteral("2");
    const auto box = [&](const char* control, const QString& field, int limit, bool name = false) {
        QLineEdit* b = lineEdit(arrayName(control, i), limit);
        if (name) b->setValidator(nameValidator(b));
        m_infoBoxes.insert(field, b);
        return b;
    };
    QLineEdit* last = box("txtContactLast", primary ? "PrimaryLast" : "SecondaryLast", 20, true);
    QLineEdit* first1 = box("txtContactFirst1", primary ? "PrimaryFirst1" : "SecondaryFirst1", 20, true);
    QLineEdit* first2 = box("txtContactFirst2", primary ? "PrimaryFirst2" : "SecondaryFirst2", 20, true);
    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(first1);
    firstRow->addWidget(first2);
    mf->addRow(QStringLiteral("Last Name"), last);
    mf->addRow(QStringLiteral("First Names"), firstRow);
    mf->addRow(QStringLiteral("Mail to"), box("txtMailTo", QStringLiteral("MailTo") + two, 40));
    mf->addRow(QStringLiteral("Mailing Address"), box("txtAddress", QStringLiteral("Addr") + two, 30));
    mf->addRow(QString(), box("txtSecAddress", QStringLiteral("SecAddr") + two, 30));
    mf->addRow(QStringLiteral("City"), box("txtCity", QStringLiteral("City") + two, 30));
    QLineEdit* state = box("txtState", QStringLiteral("State") + two, 3);
    state->setMaximumWidth(60);
    QLineEdit* zip = box("txtZIP", QStringLiteral("ZIP") + two, 10);
    zip->setMinimumWidth(90);
    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(state);
    stateRow->addWidget(new QLabel(QStringLiteral("Postal Code"), page));
    stateRow->addWidget(zip, 1);
    mf->addRow(QStringLiteral("State"), stateRow);
    QLineEdit* country = box("txtCountry", QStringLiteral("Cntry") + two, 3);
    country->setMaximumWidth(60);
    mf->addRow(QStringLiteral("Country"), country);
    auto* note = new QLabel(QStringLiteral("Fill in 'Mail To' if different from first names and last name"), page);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("font-style: italic;"));
    mf->addRow(note);

    auto* phones = new QGroupBox(primary ? QStringLiteral("Primary Contact Information")
                                         : QStringLiteral("Secondary Contact Information"),
                                 page);
    auto* pf = new QFormLayout(phones);
    const QString n = QString::number(i + 1);
    const auto phone = [&](const QString& control, const QString& field) {
        QLineEdit* b = lineEdit(control, 20);
        m_infoBoxes.insert(field, b);
        return b;
    };
    pf->addRow(QStringLiteral("Day Phone"), phone(QStringLiteral("txtDayPhone") + n, QStringLiteral("DayP") + n));
    pf->addRow(QStringLiteral("Evening Phone"),
               phone(QStringLiteral("txtEveningPhone") + n, QStringLiteral("EveP") + n));
    pf->addRow(QStringLiteral("Mobile Phone"),
               phone(primary ? QStringLiteral("txtMobilePhone1") : QStringLiteral("txtMobilePHone2"),
                     QStringLiteral("CellP") + n));
    pf->addRow(QStringLiteral("Fax"), phone(QStringLiteral("txtFAX") + n, QStringLiteral("FaxP") + n));
    pf->addRow(QStringLiteral("E-Mail Address"), box("txtEmail", QStringLiteral("EMail") + two, 36));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(mailing);
    layout->addWidget(phones);
    layout->addStretch();
    return page;
}

QWidget* frmAthMt::buildMedicalTab() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    static const struct {
        const char* field;
        const char* label;
        int limit;
    } med[] = {{"DoctorName", "Doctor's Name", 30},
               {"DoctorPhone", "Doctor's Phone", 20},
               {"EmerContact", "Emergency Contact", 30},
               {"EmerPhone", "Emergency Contact Phone", 20}};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* b = lineEdit(arrayName("txtMed", i), med[i].limit);
        if (i == 0) b->setValidator(nameValidator(b));
        m_infoBoxes.insert(QString::fromLatin1(med[i].field), b);
        form->addRow(QString::fromLatin1(med[i].label), b);
    }
    for (int i = 0; i < 2; ++i) {
        txtMedical[i] = new QPlainTextEdit(page);
        txtMedical[i]->setObjectName(arrayName("txtMedical", i));
        txtMedical[i]->setTabChangesFocus(true);
        txtMedical[i]->setFixedHeight(60);
        // At most 120 characters, as the field holds.
        QPlainTextEdit* edit = txtMedical[i];
        connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
            const QString t = edit->toPlainText();
            if (t.size() > 120) {
                edit->setPlainText(t.left(120));
                edit->moveCursor(QTextCursor::End);
            }
        });
        form->addRow(i == 0 ? QStringLiteral("Medical Condition ") : QStringLiteral("Medication "), txtMedical[i]);
    }
    return page;
}

QWidget* frmAthMt::buildTimeFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Event Time Defaults"), this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Starting Time"), frame), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Ending Time"), frame), 0, 2, Qt::AlignHCenter);
    static const char* const rows[] = {"Visible Time Range", "Swim Workout", "Dryland Workout",
                                       "Meet",               "Goal",         "Meeting",
                                       "Note",               "Health",       "Vacation"};
    for (int r = 0; r < 9; ++r) {
        grid->addWidget(new QLabel(QString::fromLatin1(rows[r]), frame), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            const int i = 2 * r + c;
            TextTime[i] = lineEdit(arrayName("TextTime", i), 8);
            TextTime[i]->setFixedWidth(80);
            TextTime[i]->installEventFilter(this);
            grid->addWidget(TextTime[i], r + 1, c + 1);
        }
    }
    grid->setRowStretch(10, 1);
    return frame;
}

void frmAthMt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_loaded) LoadFields();
    if (!m_recruitOpen) Form_Activate();
}

void frmAthMt::LoadFields() {
    m_loaded = true;
    m_recruitOpen = false;
    const bool clock12 = m_ws.session().gClock12;
    if (ForEdit) {
        const std::optional<athletes::AthleteRecord> record = basErrors::guarded(
            QStringLiteral("frmAthMt.LoadFields"), [&] { return athletes::LoadAthlete(m_athlete); },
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
        if (record->birth.isValid()) {
            SSDBirth->setDate(record->birth);
            lblAge->setText(QString::number(basUtil::AgeOnDate(record->birth, QDate::currentDate())));
        }
        const std::array<QString, 18> defaults = athletes::DefaultTimeTexts(clock12);
        for (int i = 0; i < 18; ++i) {
            // Rows from before the time defaults existed get the new swimmer's defaults.
            const QTime stored = record->times[i].isValid() ? record->times[i] : *athletes::TimeFromBox(defaults[i]);
            TextTime[i]->setText(athletes::TimeBoxText(stored, clock12));
        }
        for (auto it = m_infoBoxes.cbegin(); it != m_infoBoxes.cend(); ++it)
            it.value()->setText(record->info.value(it.key()));
        txtMedical[0]->setPlainText(record->info.value(QStringLiteral("MedCondition")));
        txtMedical[1]->setPlainText(record->info.value(QStringLiteral("Medication")));
    } else {
        m_athlete = 0;
        const std::array<QString, 18> defaults = athletes::DefaultTimeTexts(clock12);
        for (int i = 0; i < 18; ++i)
            TextTime[i]->setText(defaults[i]);
    }
}

void frmAthMt::Form_Activate() {
    const int count = m_ws.isOpen() ? athletes::AthleteCount() : 0;
    QString picture = defaultPicture();
    if (count >= 1) {
        m_siblings = athletes::SiblingList(m_athlete, ForEdit);
        m_siblingRows->removeRows(0, m_siblingRows->rowCount());
        for (const athletes::Sibling& sibling : m_siblings)
            m_siblingRows->appendRow({new QStandardItem(sibling.first), new QStandardItem(sibling.addr)});
        const bool any = !m_siblings.isEmpty();
        CSCboSibling->setVisible(any);
        cmdSibling->setVisible(any);
        if (any) CSCboSibling->setCurrentIndex(0);
        if (ForEdit && m_athlete != 0) picture = athletes::AthletePicturePath(m_athlete);
    }
    if (!m_pendingPicture.isEmpty()) picture = m_pendingPicture;
    if (!QFileInfo(picture).isFile()) picture = defaultPicture();
    setPicture(picture);
    lblLast->setText(athletes::UserName());
    athletes::AthleteRow row;
    if (ForEdit && m_athlete != 0 && athletes::FindAthlete(m_athlete, row)) lblLast->setText(row.last);
    txtFirst->setFocus();
}

void frmAthMt::setPicture(const QString& file) {
    m_picturePath = file;
    QPixmap pixmap;
    if (pixmap.load(file))
        ImgRVII->setPixmap(pixmap.scaled(ImgRVII->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        ImgRVII->clear();
}

bool frmAthMt::birthDateOK() {
    QString problem;
    if (!SSDBirth->isEmpty() && !SSDBirth->hasDate())
        problem = QStringLiteral("The birth date is not a date.  Type it as Mar 05, 2010 or pick it from the calendar.");
    else if (SSDBirth->hasDate() && SSDBirth->date() > QDate::currentDate())
        problem = QStringLiteral("The birth date cannot be later than today.");
    if (problem.isEmpty()) return true;
    MsgBox(problem);
    SSDBirth->setFocus();
    return false;
}

bool frmAthMt::SaveAthlete() {
    if (!birthDateOK()) return false;
    athletes::AthleteRecord record;
    record.key = ForEdit ? m_athlete : 0;
    record.first = txtFirst->text();
    record.initial = txtInit->text();
    record.pref = txtPref->text();
    record.idNo = txtID->text();
    record.sex = SSOSex[0]->isChecked() ? QStringLiteral("M") : SSOSex[1]->isChecked() ? QStringLiteral("F") : QString();
    if (SSDBirth->hasDate()) record.birth = SSDBirth->date();
    for (auto it = m_infoBoxes.cbegin(); it != m_infoBoxes.cend(); ++it)
        record.info.insert(it.key(), it.value()->text());
    record.info.insert(QStringLiteral("MedCondition"), txtMedical[0]->toPlainText());
    record.info.insert(QStringLiteral("Medication"), txtMedical[1]->toPlainText());
    std::array<QString, 18> boxes;
    for (int i = 0; i < 18; ++i)
        boxes[i] = TextTime[i]->text();

    const athletes::SaveOutcome outcome = athletes::SaveAthlete(record, boxes, ForEdit, [this] {
        frmMerge dialog(this);
        dialog.exec();
        return dialog.MergeOption();
    });
    if (outcome == athletes::SaveOutcome::Refused) {
        txtFirst->setFocus();
        return false;
    }
    m_athlete = record.key;
    if (outcome == athletes::SaveOutcome::Saved && !m_pendingPicture.isEmpty()) {
        if (athletes::StoreAthletePicture(m_athlete, m_pendingPicture))
            m_pendingPicture.clear();
        else
            MsgBox(QStringLiteral("Cannot open ") + m_pendingPicture);
    }
    return true;
}

void frmAthMt::cmdSave_Click(int index) {
    if (index == 1) {
        reject();
        return;
    }
    if (SaveAthlete()) accept();
}

void frmAthMt::cmdRecruit_Click() {
    if (!SaveAthlete()) return;
    m_recruitOpen = true;
    {
        frmRecr recruiting(m_ws, this);
        recruiting.theAthlete = m_athlete;
        recruiting.exec();
    }
    ForEdit = true;
}

void frmAthMt::cmdGetPic_Click() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Import Backgound Picture");
    spec.folder = AppPaths::programFolder();
    spec.fileName = QStringLiteral("KVR-E.bmp");
    spec.filters = {QStringLiteral("Picture Files (*.bmp)")};
    const QString file = prompt().openFile(spec);
    if (file.isEmpty()) return;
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
    if (i < 0 || i >= m_siblings.size()) return;
    const athletes::Sibling& sibling = m_siblings[i];
    for (const char* field : {"Addr", "SecAddr", "City", "State", "Cntry", "ZIP", "EMail", "DayP1", "EveP1", "FaxP1"}) {
        const QString f = QString::fromLatin1(field);
        if (QLineEdit* box = m_infoBoxes.value(f)) box->setText(sibling.info.value(f));
    }
}

void frmAthMt::TextTime_LostFocus(int index) {
    QLineEdit* box = TextTime[index];
    box->setText(athletes::ValidTime(box->text(), m_ws.session().gClock12));
}

void frmAthMt::SSDBirth_LostFocus() {
    // No age for a date to come: the save refuses it.
    const QDate birth = SSDBirth->date();
    if (birth.isValid() && birth <= QDate::currentDate())
        lblAge->setText(QString::number(basUtil::AgeOnDate(birth, QDate::currentDate())));
    else if (birth.isValid())
        lblAge->clear();
}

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
