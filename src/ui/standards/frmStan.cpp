#include "ui/standards/frmStan.h"

#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/standards/StandardsModel.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/standards/frmDesig.h"
#include "ui/standards/frmRptStandards.h"
#include "ui/standards/frmStanAdd.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"

#include "ui_frmStan.h"

#include <QButtonGroup>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace kvr {

using namespace standards;

namespace {

bool sameStandard(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The access keys of the window's own menu bar as keys of the window, so that they win over the
// main window's menus of the same letter (Alt+S opens this window's Standards menu).
void takeMenuKeys(QWidget* window, QMenuBar* bar) {
    for (QAction* action : bar->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        if (key.isEmpty()) continue;
        keyRuns(window, key, [bar, action] {
            if (!action->isEnabled()) return;
            if (action->menu()) bar->setActiveAction(action);
            else action->trigger();
        });
    }
}

} // namespace

frmStan::frmStan(Workspace& ws, QWidget* parent) : QWidget(parent), m_ws(ws), m_ui(new Ui::frmStan) {
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Menu bar
    m_menuBar = new QMenuBar(this);
    QMenu* standardsMenu = m_menuBar->addMenu(QStringLiteral("&Standards"));
    standardsMenu->setObjectName(QStringLiteral("mnuStandard"));
    addCommand(standardsMenu, this, "mnuCreate", "Create &New Standard", [this] { mnuCreate_Click(); });
    addCommand(standardsMenu, this, "mnuDesignators", "&Edit Definition and Designators", [this] { mnuDesignators_Click(); });
    addCommand(standardsMenu, this, "mnuDeleteStan", "&Delete Entire Standard", [this] { RemoveEntireStandard(); });
    addCommand(m_menuBar, this, "mnuAdd", "&Add", [this] { SSCTool_Click(0); });
    addCommand(m_menuBar, this, "mnuEdit", "&Edit", [this] { SSCTool_Click(1); });
    addCommand(m_menuBar, this, "mnuDelete", "&Delete", [this] { SSCTool_Click(2); });
    QMenu* view = m_menuBar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    mnuFilters = addCommand(view, this, "mnuFilters", "&Filters", [this] { mnuFilters_Click(); });
    mnuFilters->setCheckable(true);
    mnuFilters->setChecked(true);
    addCommand(m_menuBar, this, "mnuPrint", "&Print", [this] { SSCTool_Click(3); });
    addCommand(m_menuBar, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });
    takeMenuKeys(this, m_menuBar);

    // The toolbar, the filters and the two parts of the grid come from the form.
    m_ui->setupUi(this);
    nameArrays(this);
    layout()->setMenuBar(m_menuBar);
    const std::pair<int, QStyle::StandardPixmap> icons[] = {
        {0, QStyle::SP_FileIcon},         {1, QStyle::SP_FileDialogDetailedView}, {2, QStyle::SP_TrashIcon},
        {3, QStyle::SP_DialogSaveButton}, {4, QStyle::SP_DialogCloseButton},      {7, QStyle::SP_FileDialogListView}};
    for (const auto& [index, icon] : icons) {
        auto* b = findChild<QPushButton*>(arrayName(QStringLiteral("SSCTool"), index));
        b->setIcon(style()->standardIcon(icon));
        connect(b, &QPushButton::clicked, this, [this, index] { SSCTool_Click(index); });
    }
    vsEFilter = m_ui->vsEFilter;
    vsEBody = m_ui->vsEBody;
    cboStandards = m_ui->cboStandards;
    cboAgeGroup = m_ui->cboAgeGroup;
    cboDesig = m_ui->cboDesig;
    ComboArray[1] = m_ui->ComboArray__1;
    ComboArray[3] = m_ui->ComboArray__3;
    ComboArray[4] = m_ui->ComboArray__4;
    ComboArray[1]->setItemText(0, QStringLiteral(" ")); // a form keeps no text of blanks only
    optSex = OptionArray::find(this, QStringLiteral("optSex"));
    SSOSlow = OptionArray::find(this, QStringLiteral("SSOSlow"));
    optSex.select(2);

    // Grid: the six key columns stay in a frozen part on the left; the time columns scroll.
    m_model = new StandardsModel(this);
    TDBGStan = m_ui->TDBGStan;
    m_keys = m_ui->TDBGStanKeys;
    for (QTableView* v : {static_cast<QTableView*>(TDBGStan), m_keys}) {
        v->setModel(m_model);
        v->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->horizontalHeader()->setSectionsClickable(true);
        v->horizontalHeader()->setSectionsMovable(false);
        for (int c = 0; c < StandardsModel::kColumns; ++c) v->setColumnWidth(c, twipsToPixels(StandardsModel::widthTwips(c)));
        connect(v->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { HeadClick(c); });
    }
    m_keys->setSelectionModel(TDBGStan->selectionModel());
    // The six key headings sort; Ctrl+1 to Ctrl+6 do so from anywhere in the window.
    sortsByKeys(m_keys, 6, this);
    // The frozen part (no focus, no edits): exactly the six key columns, no resizing, scrolled with the rest.
    m_keys->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = StandardsModel::FirstFaster; c < StandardsModel::kColumns; ++c) m_keys->setColumnHidden(c, true);
    for (int c = 0; c < StandardsModel::FirstFaster; ++c) TDBGStan->setColumnHidden(c, true);
    connect(TDBGStan->verticalScrollBar(), &QScrollBar::valueChanged, m_keys->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_keys->verticalScrollBar(), &QScrollBar::valueChanged, TDBGStan->verticalScrollBar(), &QScrollBar::setValue);
    // The scrolling part: the time columns, edited in place.
    TDBGStan->setItemDelegate(new StandardsTimeDelegate(TDBGStan));
    TDBGStan->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = StandardsModel::FirstFaster; c < StandardsModel::Filler; ++c) TDBGStan->setColumnHidden(c, true);
    // A double click on a row's key columns opens it in the row editor (a time cell is edited in place).
    connect(m_keys, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) openRowEditor(true);
    });

    // Filter handlers: nothing while loading, except the speed options.
    connect(cboStandards, &QComboBox::activated, this, [this] { cboStandards_Click(); });
    connect(cboAgeGroup, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) LoadGrid();
    });
    connect(optSex.group(), &QButtonGroup::idClicked, this, [this] {
        if (!m_loading) LoadGrid();
    });
    for (int i : {1, 4})
        connect(ComboArray[i], &QComboBox::currentIndexChanged, this, [this] {
            if (!m_loading) LoadGrid();
        });
    connect(ComboArray[3], &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) BuildSTDTable();
    });
    connect(cboDesig, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) ShowDesignators();
    });
    connect(SSOSlow.group(), &QButtonGroup::idClicked, this, [this] { ShowDesignators(); });

    // Another database closes the window (nothing typed is written into it); the current standard
    // and the standards of the workspace are followed.
    m_child = new ChildWindow(this, &ws, Follow::Standard | Follow::Standards);
    m_child->onActivate([this] { activate(); })
        .onChange([this](Follow what) { follow(what); })
        .onCommit([this] { return commitPendingEdit(); })
        .onDelete([this] {
            if (m_model->rowCount() > 0) DeleteOneStandard();
        });

    // The standard current when the window opens is the one it shows.
    m_standard = ws.currentStandard();
    LoadStandardsCombo();
    m_loading = false;
    if (!m_noStandard) LoadAgeGroups();
    // The keyboard starts in the choice of standard, which applies as it changes.
    startsAt(m_ui->cboStandards);
    // The standard chosen applies as it changes: Enter there moves on.
    enterMovesOnIn(this);
}

frmStan::~frmStan() = default;

QSize frmStan::sizeHint() const {
    return QWidget::sizeHint().expandedTo(QSize(twipsToPixels(11000), twipsToPixels(6600)));
}

SexFilter frmStan::sexFilter() const {
    return optSex.selected() == 0 ? SexFilter::Male : optSex.selected() == 1 ? SexFilter::Female : SexFilter::Both;
}

Speed frmStan::speed() const {
    switch (SSOSlow.selected()) {
    case 0: return Speed::Faster;
    case 1: return Speed::Slower;
    case 2: return Speed::Both;
    default: return Speed::None;
    }
}

std::array<QString, kDesignators> frmStan::codes() const { return m_definition.codes; }

bool frmStan::commitPendingEdit() {
    TDBGStan->commitOpenEdit();
    return true;
}

qint32 frmStan::currentKey() const {
    const QModelIndex current = TDBGStan->currentIndex();
    return current.isValid() ? m_model->keyAt(current.row()) : 0;
}

void frmStan::selectKey(qint32 key, int column) {
    const int row = m_model->rowOfKey(key);
    if (row < 0) return;
    // Making a row current never opens a cell for editing by itself.
    const auto triggers = TDBGStan->editTriggers();
    TDBGStan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGStan->setCurrentIndex(m_model->index(row, column >= 0 ? column : 0));
    TDBGStan->setEditTriggers(triggers);
}

void frmStan::LoadStandardsCombo() {
    fillStandardsList();
    showStandard(cboStandards->currentData().toString().trimmed());
}

void frmStan::fillStandardsList() {
    const bool was = m_loading;
    m_loading = true;
    const int listed = fillStandardsCombo(cboStandards, m_ws, m_standard);
    m_loading = was;
    // With no standard catalogued there is no current standard.
    if (listed == 0 && !m_ws.currentStandard().isEmpty()) m_ws.setCurrentStandard(QString());
}

void frmStan::cboStandards_Click() {
    commitPendingEdit();
    const QString name = cboStandards->currentData().toString().trimmed();
    // The choice is the program's current standard; the window shows what that makes current.
    m_choosing = true;
    m_ws.setCurrentStandard(name);
    m_choosing = false;
    showStandard(m_ws.currentStandard());
}

void frmStan::showStandard(QString name) {
    // Another standard's rows start without a current row.
    if (!sameStandard(name.trimmed(), m_standard)) TDBGStan->selectionModel()->clear();
    m_definition = StandardDefinition();
    m_standard.clear();
    if (!name.trimmed().isEmpty() && m_ws.isOpen()) {
        const QString stored = tableNamed(m_ws.database(), name.trimmed());
        if (!stored.isEmpty() && readDefinition(m_ws.database(), stored, m_definition)) m_standard = stored;
    }
    const bool was = m_loading;
    m_loading = true;
    const int entry = m_standard.isEmpty() ? 0 : cboStandards->findData(m_standard, Qt::UserRole, Qt::MatchFixedString);
    cboStandards->setCurrentIndex(std::max(0, entry));
    m_loading = was;
    if (!m_standard.isEmpty()) {
        m_noStandard = false;
        m_loading = true;
        LoadGrid();
        m_loading = was;
        LoadAgeGroups();
        m_keys->show();
        TDBGStan->show();
    } else {
        m_noStandard = true;
        m_model->setTable(nullptr, QString());
        m_model->setRows({});
        m_keys->hide();
        TDBGStan->hide();
        m_loading = true;
        cboAgeGroup->clear();
        cboDesig->clear();
        m_loading = was;
    }
}

void frmStan::follow(Follow what) {
    // A typed time goes to the row it was typed in before anything is read again.
    commitPendingEdit();
    if (what == Follow::Standards) {
        // A standard that is gone gives way to the current one; otherwise the list, the definition
        // and the rows of the one shown are read again, its filters and current row kept.
        StandardDefinition definition;
        const QString stored = m_standard.isEmpty() ? QString() : tableNamed(m_ws.database(), m_standard);
        if (stored.isEmpty() || !readDefinition(m_ws.database(), stored, definition)) {
            m_standard = m_ws.currentStandard();
            LoadStandardsCombo();
            return;
        }
        fillStandardsList();
        const bool designatorsChanged = definition.codes != m_definition.codes;
        m_standard = stored;
        m_definition = definition;
        if (designatorsChanged) showStandard(m_standard);
        else LoadGrid();
        return;
    }
    if (what == Follow::Standard && !m_choosing && !sameStandard(m_ws.currentStandard(), m_standard))
        showStandard(m_ws.currentStandard());
}

void frmStan::activate() {
    // Each activation reads the rows again, sorted by low age; a time cell opened by the click
    // that activated the window stays open for typing.
    if (TDBGStan->isEditing()) return;
    HeadClick(1);
}

void frmStan::LoadGrid() {
    if (m_standard.isEmpty()) return;
    BrowserFilter f;
    f.sex = sexFilter();
    const int age = cboAgeGroup->currentIndex();
    if (age >= 1 && age <= m_ageKeys.size()) f.ageKey = m_ageKeys.at(age - 1);
    f.stroke = std::max(0, ComboArray[4]->currentIndex());
    f.distance = distanceOfEntry(ComboArray[1]->currentIndex());
    f.sortOrder = m_sortOrder;
    const qint32 key = currentKey();
    const int column = TDBGStan->currentIndex().column();
    try {
        m_model->setTable(&m_ws.database(), m_standard);
        m_model->setRows(browseRows(m_ws.database(), m_standard, f));
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("frmStan.LoadGrid: ") + QString::fromUtf8(e.what()));
    }
    // The key columns keep their widths unless their texts need more.
    for (int c = 0; c < StandardsModel::FirstFaster; ++c) {
        m_keys->resizeColumnToContents(c);
        m_keys->setColumnWidth(c, std::max(twipsToPixels(StandardsModel::widthTwips(c)), m_keys->columnWidth(c)));
    }
    fitKeyColumns();
    BuildSTDTable();
    selectKey(key, column);
}

void frmStan::fitKeyColumns() {
    int width = 2 * m_keys->frameWidth();
    for (int c = 0; c < StandardsModel::FirstFaster; ++c) width += m_keys->columnWidth(c);
    m_keys->setFixedWidth(width);
    // Both parts have headers of one height, so that their rows line up.
    QHeaderView* a = m_keys->horizontalHeader();
    QHeaderView* b = TDBGStan->horizontalHeader();
    a->setMinimumHeight(0);
    b->setMinimumHeight(0);
    const int height = std::max(a->sizeHint().height(), b->sizeHint().height());
    a->setFixedHeight(height);
    b->setFixedHeight(height);
}

void frmStan::BuildSTDTable() {
    const auto c = codes();
    m_model->setCourse(std::max(0, ComboArray[3]->currentIndex()), c);
    const bool was = m_loading;
    m_loading = true;
    cboDesig->clear();
    cboDesig->addItems(designatorEntries(c));
    cboDesig->setCurrentIndex(0);
    m_loading = was;
    ShowDesignators();
}

void frmStan::ShowDesignators() {
    if (m_noStandard) return;
    for (int c = StandardsModel::FirstFaster; c < StandardsModel::Filler; ++c) TDBGStan->setColumnHidden(c, true);
    for (int c : visibleTimeColumns(codes(), speed(), std::max(0, cboDesig->currentIndex())))
        TDBGStan->setColumnHidden(c, false);
    fitKeyColumns();
    if (m_model->rowCount() > 0)
        TDBGStan->scrollTo(m_model->index(TDBGStan->rowAt(0) < 0 ? 0 : TDBGStan->rowAt(0), firstTimeColumn(speed())),
                           QAbstractItemView::PositionAtTop);
}

void frmStan::LoadAgeGroups() {
    const bool was = m_loading;
    m_loading = true;
    cboAgeGroup->clear();
    cboAgeGroup->addItem(QStringLiteral("All"));
    m_ageKeys.clear();
    for (const AgeGroupEntry& e : ageGroupEntries(m_model->rows())) {
        m_ageKeys << e.key;
        cboAgeGroup->addItem(e.text);
    }
    cboAgeGroup->setCurrentIndex(0);
    m_loading = was;
    if (!m_loading) LoadGrid();
}

void frmStan::SetHeaderColor(int column) { m_model->setSortColumn(column); }

void frmStan::HeadClick(int column) {
    QString order = m_sortOrder;
    if (sortOrderForColumn(column, m_relaysFirst, order)) {
        m_sortOrder = order;
        SetHeaderColor(column);
    }
    LoadGrid();
}

void frmStan::SSCTool_Click(int index) {
    commitPendingEdit();
    if (m_standard.isEmpty() && index != 4) {
        MsgBox(QStringLiteral("Please select a standard or create a new standard."));
        return;
    }
    if (index != 0 && index != 4 && m_model->rowCount() == 0) {
        MsgBox(QStringLiteral("No Standard has been added yet."));
        return;
    }
    switch (index) {
    case 0: openRowEditor(false); break;
    case 1: openRowEditor(true); break;
    case 2: DeleteOneStandard(); break;
    case 3: {
        // The print is of the standard shown, in the course shown.
        frmRptStandards print(m_ws, true, std::max(0, ComboArray[3]->currentIndex()), this, m_standard);
        print.exec();
        break;
    }
    case 4: close(); break;
    case 7: mnuFilters_Click(); break;
    default: break;
    }
}

void frmStan::openRowEditor(bool forEdit) {
    commitPendingEdit();
    if (m_standard.isEmpty()) return;
    const int current = TDBGStan->currentIndex().isValid() ? TDBGStan->currentIndex().row() : 0;
    StandardRow row;
    if (forEdit) {
        if (current < 0 || current >= m_model->rowCount()) return;
        row = m_model->rows().at(current);
    }
    frmStanAdd editor(m_ws, m_standard, sexFilter(), forEdit ? &row : nullptr, this);
    // Each row written shows at once, as the current row.
    connect(&editor, &frmStanAdd::saved, this, [this](qint32 key) {
        LoadGrid();
        selectKey(key);
    });
    editor.exec();
}

void frmStan::DeleteOneStandard() {
    commitPendingEdit();
    const QModelIndex current = TDBGStan->currentIndex();
    if (m_standard.isEmpty() || !current.isValid() || current.row() >= m_model->rowCount()) return;
    const int at = current.row();
    const QString table = m_standard;
    const StandardRow row = m_model->rows().at(at);
    if (MsgBox(removeRowQuestion(row), mb::YesNo | mb::DefaultButton2, QStringLiteral("Remove Standard")) !=
        MsgResult::Yes)
        return;
    deleteStandardRow(m_ws.database(), table, row.std);
    LoadGrid();
    if (m_model->rowCount() > 0) selectKey(m_model->keyAt(std::min(at, m_model->rowCount() - 1)));
}

bool frmStan::RemoveEntireStandard() {
    commitPendingEdit();
    if (m_standard.isEmpty()) return false;
    const QString name = m_standard;
    if (MsgBox(
            QStringLiteral("Warning: This will completely remove the currently displayed standard.\rAre you sure you "
                           "want to delete the [") +
                name + QStringLiteral("] Time Standard ?"),
            mb::YesNo | mb::DefaultButton2) != MsgResult::Yes)
        return false;
    // The removed standard is no longer current; the window follows and shows none.
    const Outcome o = m_ws.changeStandards([&](db::Database& db) { return removeStandard(db, name); });
    if (!o.ok && !o.message.isEmpty()) MsgBox(o.message);
    return o.ok;
}

void frmStan::mnuCreate_Click() {
    commitPendingEdit();
    // A created standard becomes current; the window follows it.
    frmDesig window(m_ws, false, QString(), this);
    window.exec();
}

void frmStan::mnuDesignators_Click() {
    commitPendingEdit();
    // The definition of the standard shown; a new name renames its table and the window follows.
    frmDesig window(m_ws, true, m_standard, this);
    window.exec();
}

void frmStan::mnuFilters_Click() {
    const bool show = !vsEFilter->isVisible();
    mnuFilters->setChecked(show);
    vsEFilter->setVisible(show);
}

} // namespace kvr
