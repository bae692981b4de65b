// The filters of the results list: their lists, their favourites and what a change of them does.
#include "ui/results/frmResults.h"

#include "core/app/Session.h"
#include "core/session/SqlClauses.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/widgets/DateBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace kvr {

// Fills the filter boxes from the session, the database and the workspace, and turns each change
// of them into either a new read (GetResults) or a mere redisplay (refreshDisplay). Filters that
// choose rows take the first path; standards and the course to convert to take the second. The
// meet list depends on the course, so courseChanged must run after the course is set and before
// the list is read.
void frmResults::loadFilters() {
    Session& s = m_ws.session();
    // Its room is kept while hidden, so the window's first size shows it whole when it appears.
    QSizePolicy keepRoom = chkUseCurrentAge->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    chkUseCurrentAge->setSizePolicy(keepRoom);
    SSCFilter[3]->setEnabled(s.gUseLeadOff);
    // Eight entries are added even if gStrokes is shorter, since value gives an empty text for a
    // missing index.
    for (int i = 0; i <= 7; ++i) cboStroke->addItem(s.gStrokes.value(i));
    for (const QString& d : s.gDistances) cboDistance->addItem(d);
    for (const QString& c : sessions::LoadCourseCombo(m_ws.session())) CSCboCourse->addItem(c);
    loadMeetTypes();
    if (!s.gFavCourse.isEmpty()) {
        const int i = QStringLiteral("YSL").indexOf(s.gFavCourse.left(1).toUpper());
        // Relies on the course entries following a first one in the order Y, S, L: a favourite
        // starting with "l" is found at 2 and selects entry 3.
        if (i >= 0) CSCboCourse->setCurrentIndex(i + 1);
    }
    if (!s.gFavMeetType.isEmpty()) {
        const int i = CSCboMeetType->findData(s.gFavMeetType, Qt::UserRole, Qt::MatchFixedString);
        // Entry 0 is the blank one and -1 means not found, so both leave the selection alone.
        if (i > 0) CSCboMeetType->setCurrentIndex(i);
    }
    loadStandards();
    chkUseCurrentAge->setVisible(false);
    txtFastest->setText(QStringLiteral("1"));
    courseChanged();
}

// The clicked and activated signals come only from the user, so code may set boxes without
// starting a read. The text and date signals can also follow changes made by code, hence their
// m_loading checks.
void frmResults::wireFilters() {
    for (int i = 0; i < SSCFilter.size(); ++i)
        connect(SSCFilter[i], &QCheckBox::clicked, this, [this, i] { filterClicked(i); });
    for (int i = 0; i < SSRibCvt.size(); ++i)
        connect(SSRibCvt[i], &QPushButton::clicked, this, [this, i](bool on) {
            // One course at a time; a second click lets it out again.
            if (on)
                for (int k = 0; k < SSRibCvt.size(); ++k)
                    if (k != i) SSRibCvt[k]->setChecked(false);
            refreshDisplay();
        });
    connect(cboMeets, &QComboBox::activated, this, [this] { GetResults(); });
    connect(CSCboCourse, &QComboBox::activated, this, [this] {
        // Must come first: it resets the meet to entry 0 and replaces m_meetIds, which GetResults
        // would otherwise find still set for the old course.
        courseChanged();
        GetResults();
    });
    for (QComboBox* c : {CSCboMeetType, cboStroke, cboDistance})
        connect(c, &QComboBox::activated, this, [this] { GetResults(); });
    connect(cboStandards, &QComboBox::activated, this, [this] { standardChosen(); });
    connect(SSDateSince, &DateBox::dateChanged, this, [this] {
        if (!m_loading && SSCFilter[4]->isChecked() && SSDateSince->hasDate()) GetResults();
    });
    connect(txtFastest, &QLineEdit::textChanged, this, [this] {
        if (!m_loading && SSCFilter[0]->isChecked()) GetResults();
    });
    connect(chkStandards, &QCheckBox::clicked, this, [this](bool on) {
        chkUseCurrentAge->setVisible(on);
        TDBGResults->setColumnHidden(ResultsGridModel::Standard, !on);
        refreshDisplay();
    });
    connect(chkUseCurrentAge, &QCheckBox::clicked, this, [this] { refreshDisplay(); });
}

// Entry 0 of the loaded list is skipped in favour of a blank one. "A;Open" is shown as "A  Open"
// with "A" as its data. With no database open, or a failed load, only the blank entry remains.
void frmResults::loadMeetTypes() {
    CSCboMeetType->clear();
    CSCboMeetType->addItem(QString(), QString());
    if (const auto types = m_ws.isOpen() ? sessions::LoadMeetTypeCombo(m_ws.database()) : std::nullopt)
        for (int i = 1; i < types->size(); ++i) {
            const QStringList parts = types->at(i).split(QLatin1Char(';'));
            CSCboMeetType->addItem(parts.value(0) + QStringLiteral("  ") + parts.value(1), parts.value(0));
        }
}

void frmResults::loadStandards() {
    fillStandardsCombo(cboStandards, m_ws, m_ws.currentStandard());
    showCurrentStandard();
}

// Matches without regard to case, starting after the blank entry. No current standard, or one not
// in the box, selects entry 0 and disables chkStandards.
void frmResults::showCurrentStandard() {
    const QString current = m_ws.currentStandard().trimmed();
    int index = 0;
    for (int i = 1; !current.isEmpty() && i < cboStandards->count(); ++i)
        if (cboStandards->itemData(i).toString().compare(current, Qt::CaseInsensitive) == 0) index = i;
    cboStandards->setCurrentIndex(index);
    chkStandards->setEnabled(index >= 1);
}

void frmResults::courseChanged() {
    // The workspace's meets, read once for every window and course until the data changes.
    const sessions::MeetList meets = m_ws.meetList(false, true, CSCboCourse->currentIndex());
    cboMeets->clear();
    cboMeets->addItems(meets.entries);
    // Replaced together with the entries, because a meet is looked up by its position in the box.
    m_meetIds = meets.ids;
    cboMeets->setCurrentIndex(0);
}

void frmResults::filterClicked(int index) {
    if (index == 2) {
        const bool on = SSCFilter[2]->isChecked();
        TDBGResults->setColumnHidden(ResultsGridModel::Converted, !on);
        EnableConvertCourse(on);
    }
    if (index == 4 && SSCFilter[4]->isChecked() && !SSDateSince->hasDate()) {
        MsgBox(QStringLiteral("Please select a date"));
        // The box stays ticked, so choosing a date afterwards reads the list through the
        // dateChanged handler.
        return;
    }
    GetResults();
}

void frmResults::EnableConvertCourse(bool on) {
    for (QPushButton* b : SSRibCvt) b->setEnabled(on);
}

void frmResults::standardChosen() {
    // The chosen standard becomes the current one; the empty entry leaves none current.
    m_ws.setCurrentStandard(cboStandards->currentData().toString().trimmed());
    showCurrentStandard();
    refreshDisplay();
}

} // namespace kvr
