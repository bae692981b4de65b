#include "ui/standards/frmStan.h"

#include "core/app/Session.h"
#include "core/session/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/grid/Twips.h"
#include "platform/help/HelpKey.h"
#include "platform/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/standards/OptionGroup.h"
#include "ui/standards/StandardsModel.h"
#include "ui/standards/frmDesig.h"
#include "ui/standards/frmRptStandards.h"
#include "ui/standards/frmStanAdd.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace kvr {

using namespace standards;

namespace {

QLabel* label(const QString& name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

QComboBox* combo(const QString& name, const QStringList& items = {}) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

} // namespace

frmStan::frmStan(Workspace& ws, QWidget* parent) : QWidget(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmStan"));
    setWindowTitle(QStringLiteral("Time Standards"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Menu bar
    m_menuBar = new QMenuBar(this);
    const auto action = [this](QMenu* menu, const QString& name, const QString& text, auto slot) {
        QAction* a = menu ? menu->addAction(text) : m_menuBar->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* standardsMenu = m_menuBar->addMenu(QStringLiteral("&Standards"));
    standardsMenu->setObjectName(QStringLiteral("mnuStandard"));
    action(standardsMenu, QStringLiteral("mnuCreate"), QStringLiteral("Create &New Standard"), [this] { mnuCreate_Click(); });
    action(standardsMenu, QStringLiteral("mnuDesignators"), QStringLiteral("&Edit Definition and Designators"),
           [this] { mnuDesignators_Click(); });
    action(standardsMenu, QStringLiteral("mnuDeleteStan"), QStringLiteral("&Delete Entire Standard"),
           [this] { RemoveEntireStandard(); });
    action(nullptr, QStringLiteral("mnuAdd"), QStringLiteral("&Add"), [this] { SSCTool_Click(0); });
    action(nullptr, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"), [this] { SSCTool_Click(1); });
    action(nullptr, QStringLiteral("mnuDelete"), QStringLiteral("&Delete"), [this] { SSCTool_Click(2); });
    QMenu* view = m_menuBar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    mnuFilters = action(view, QStringLiteral("mnuFilters"), QStringLiteral("&Filters"), [this] { mnuFilters_Click(); });
    mnuFilters->setCheckable(true);
    mnuFilters->setChecked(true);
    action(nullptr, QStringLiteral("mnuPrint"), QStringLiteral("&Print"), [this] { SSCTool_Click(3); });
    action(nullptr, QStringLiteral("mnuHelp"), QStringLiteral("&Help"), [this] { basErrors::ShowHelpTopic(this); });

    // Toolbar
    auto* toolbar = new QHBoxLayout;
    const struct {
        int index;
        const char* tip;
        QStyle::StandardPixmap icon;
    } tools[] = {{0, "Add New Standard", QStyle::SP_FileIcon},
                 {1, "Edit Current Standard", QStyle::SP_FileDialogDetailedView},
                 {2, "Delete Current Standard", QStyle::SP_TrashIcon},
                 {3, "Print", QStyle::SP_DialogSaveButton},
                 {4, "Exit this Form", QStyle::SP_DialogCloseButton},
                 {7, "Show/Hide Filters", QStyle::SP_FileDialogListView}};
    for (const auto& t : tools) {
        auto* b = new QPushButton(style()->standardIcon(t.icon), QString());
        b->setObjectName(QStringLiteral("SSCTool(%1)").arg(t.index));
        b->setToolTip(QString::fromLatin1(t.tip));
        const int index = t.index;
        connect(b, &QPushButton::clicked, this, [this, index] { SSCTool_Click(index); });
        toolbar->addWidget(b);
    }
    toolbar->addStretch();

    // Filter panel
    vsEFilter = new QFrame;
    vsEFilter->setObjectName(QStringLiteral("vsEFilter"));
    cboStandards = combo(QStringLiteral("cboStandards"));
    cboStandards->setMinimumWidth(220);
    cboAgeGroup = combo(QStringLiteral("cboAgeGroup"));
    cboDesig = combo(QStringLiteral("cboDesig"));
    ComboArray[1] = combo(QStringLiteral("ComboArray(1)"), {" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800",
                                                            "1000", "1500", "1650", "1 Meter", "3 Meter", "Platform"});
    ComboArray[3] = combo(QStringLiteral("ComboArray(3)"), {"Yards", "SCM", "LCM"});
    ComboArray[4] = combo(QStringLiteral("ComboArray(4)"), {"", "Free", "Back", "Breast", "Fly", "IM"});
    optSex = new OptionGroup(QStringLiteral("optSex"), {"Male", "Female", "Both"}, 0, this);
    SSOSlow = new OptionGroup(QStringLiteral("SSOSlow"), {"Faster or Equal", "Slower Than", "Both Standards"}, 0, this);
    optSex->choose(2);
    auto* filters = new QGridLayout(vsEFilter);
    filters->addWidget(label(QStringLiteral("lblCombo(0)"), QStringLiteral("Available Standards:")), 0, 0);
    filters->addWidget(cboStandards, 1, 0);
    filters->addWidget(label(QStringLiteral("lblCombo(1)"), QStringLiteral("Agegroups:")), 0, 1);
    filters->addWidget(cboAgeGroup, 1, 1);
    filters->addWidget(label(QStringLiteral("LabelArray(1)"), QStringLiteral("Distance:")), 0, 2);
    filters->addWidget(ComboArray[1], 1, 2);
    filters->addWidget(label(QStringLiteral("LabelArray(4)"), QStringLiteral("Stroke:")), 0, 3);
    filters->addWidget(ComboArray[4], 1, 3);
    filters->addWidget(label(QStringLiteral("lblCombo(2)"), QStringLiteral("Course:")), 0, 4);
    filters->addWidget(ComboArray[3], 1, 4);
    filters->addWidget(label(QStringLiteral("lblCombo(3)"), QStringLiteral("Designators:")), 0, 5);
    filters->addWidget(cboDesig, 1, 5);
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(label(QStringLiteral("lblSort"), QStringLiteral("Filter by:")));
    for (int i = 0; i < 3; ++i) sexRow->addWidget(optSex->at(i));
    sexRow->addSpacing(20);
    for (int i = 0; i < 3; ++i) sexRow->addWidget(SSOSlow->at(i));
    sexRow->addStretch();
    filters->addLayout(sexRow, 2, 0, 1, 6);

    // Grid
    m_model = new StandardsModel(this);
    TDBGStan = new QTableView;
    TDBGStan->setObjectName(QStringLiteral("TDBGStan"));
    TDBGStan->setModel(m_model);
    QFont gridFont(QStringLiteral("Arial"), 8);
    TDBGStan->setFont(gridFont);
    TDBGStan->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    TDBGStan->verticalHeader()->hide();
    TDBGStan->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGStan->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGStan->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::AnyKeyPressed);
    TDBGStan->horizontalHeader()->setSectionsClickable(true);
    TDBGStan->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < StandardsModel::kColumns; ++c)
        TDBGStan->setColumnWidth(c, twipsToPixels(StandardsModel::widthTwips(c)));
    for (int c = StandardsModel::FirstFaster; c < StandardsModel::Filler; ++c) TDBGStan->setColumnHidden(c, true);
    connect(TDBGStan->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { HeadClick(c); });
    connect(TDBGStan, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.column() < StandardsModel::FirstFaster) openRowEditor(true);
    });

    auto* main = new QVBoxLayout(this);
    main->setMenuBar(m_menuBar);
    main->addLayout(toolbar);
    main->addWidget(vsEFilter);
    main->addWidget(TDBGStan, 1);

    // Filter handlers: nothing while loading, except the speed options.
    connect(cboStandards, &QComboBox::activated, this, [this] { cboStandards_Click(); });
    connect(cboAgeGroup, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) LoadGrid();
    });
    connect(optSex, &QButtonGroup::idClicked, this, [this] {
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
    connect(SSOSlow, &QButtonGroup::idClicked, this, [this] { ShowDesignators(); });

    // Another database: this one's rows no longer apply.
    connect(&m_ws, &Workspace::databaseChanged, this, &QWidget::close);

    LoadStandardsCombo();
    m_loading = false;
    m_noStandard = m_ws.session().gStdTable.isEmpty();
    if (!m_noStandard) LoadAgeGroups();
    installHelpKey(this);
    resize(twipsToPixels(11000), twipsToPixels(6600));
}

frmStan::~frmStan() = default;

SexFilter frmStan::sexFilter() const {
    return optSex->chosen() == 0 ? SexFilter::Male : optSex->chosen() == 1 ? SexFilter::Female : SexFilter::Both;
}

Speed frmStan::speed() const {
    switch (SSOSlow->chosen()) {
    case 0: return Speed::Faster;
    case 1: return Speed::Slower;
    case 2: return Speed::Both;
    default: return Speed::None;
    }
}

std::array<QString, kDesignators> frmStan::codes() const {
    std::array<QString, kDesignators> c;
    const QStringList& desig = m_ws.session().gStdDesig;
    for (int i = 0; i < kDesignators; ++i) c[i] = desig.value(i);
    return c;
}

void frmStan::LoadStandardsCombo() {
    const bool was = m_loading;
    m_loading = true;
    cboStandards->clear();
    cboStandards->addItem(QString(), QString());
    int selected = 0;
    const QString current = m_ws.session().gStdTable;
    const QList<StandardDefinition> list = catalogue(m_ws.database());
    for (const StandardDefinition& d : list) {
        cboStandards->addItem(d.name + QStringLiteral("  ") + d.year + QLatin1Char(' ') + d.description, d.name);
        if (d.name.trimmed().compare(current, Qt::CaseInsensitive) == 0) selected = cboStandards->count() - 1;
    }
    if (list.isEmpty()) m_ws.session().gStdTable.clear();
    cboStandards->setCurrentIndex(selected);
    m_loading = was;
    cboStandards_Click();
}

void frmStan::chooseStandard(const QString& name) {
    const int i = cboStandards->findData(name);
    cboStandards->setCurrentIndex(i < 0 ? 0 : i);
    cboStandards_Click();
}

void frmStan::cboStandards_Click() {
    Session& s = m_ws.session();
    const QString name = cboStandards->currentData().toString().trimmed();
    if (name.isEmpty()) clearCurrent(s);
    else makeCurrent(s, m_ws.database(), name);
    if (!s.gStdTable.isEmpty()) {
        m_noStandard = false;
        const bool was = m_loading;
        m_loading = true;
        LoadGrid();
        m_loading = was;
        LoadAgeGroups();
        TDBGStan->show();
    } else {
        m_noStandard = true;
        m_model->setTable(nullptr, QString());
        m_model->setRows({});
        TDBGStan->hide();
        cboAgeGroup->clear();
        cboDesig->clear();
    }
}

void frmStan::LoadGrid() {
    const QString table = m_ws.session().gStdTable;
    if (table.isEmpty()) return;
    BrowserFilter f;
    f.sex = sexFilter();
    const int age = cboAgeGroup->currentIndex();
    if (age >= 1 && age <= m_ageKeys.size()) f.ageKey = m_ageKeys.at(age - 1);
    f.stroke = std::max(0, ComboArray[4]->currentIndex());
    f.distance = distanceOfEntry(ComboArray[1]->currentIndex());
    f.sortOrder = m_sortOrder;
    try {
        m_model->setTable(&m_ws.database(), table);
        m_model->setRows(browseRows(m_ws.database(), table, f));
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("frmStan.LoadGrid: ") + QString::fromUtf8(e.what()));
    }
    // The key columns keep their widths unless their texts need more.
    for (int c = 0; c < StandardsModel::FirstFaster; ++c) {
        TDBGStan->resizeColumnToContents(c);
        TDBGStan->setColumnWidth(c, std::max(twipsToPixels(StandardsModel::widthTwips(c)), TDBGStan->columnWidth(c)));
    }
    BuildSTDTable();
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
    if (m_model->rowCount() > 0)
        TDBGStan->scrollTo(m_model->index(0, firstTimeColumn(speed())), QAbstractItemView::PositionAtTop);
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
    if (m_ws.session().gStdTable.isEmpty() && index != 4) {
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
        frmRptStandards print(m_ws, true, std::max(0, ComboArray[3]->currentIndex()), this);
        print.exec();
        break;
    }
    case 4: close(); break;
    case 7: mnuFilters_Click(); break;
    default: break;
    }
}

void frmStan::openRowEditor(bool forEdit) {
    const int current = TDBGStan->currentIndex().isValid() ? TDBGStan->currentIndex().row() : 0;
    StandardRow row;
    if (forEdit) {
        if (current < 0 || current >= m_model->rowCount()) return;
        row = m_model->rows().at(current);
    }
    frmStanAdd editor(m_ws, m_ws.session().gStdTable, sexFilter(), forEdit ? &row : nullptr, this);
    editor.exec();
    LoadGrid();
    const int written = m_model->rowOfKey(editor.savedKey());
    if (written >= 0) TDBGStan->setCurrentIndex(m_model->index(written, 0));
}

void frmStan::DeleteOneStandard() {
    const QModelIndex current = TDBGStan->currentIndex();
    if (!current.isValid() || current.row() >= m_model->rowCount()) return;
    const int at = current.row();
    const StandardRow row = m_model->rows().at(at);
    if (MsgBox(removeRowQuestion(row), mb::YesNo, QStringLiteral("Remove Standard")) != MsgResult::Yes) return;
    deleteStandardRow(m_ws.database(), m_ws.session().gStdTable, row.std);
    LoadGrid();
    if (m_model->rowCount() > 0) TDBGStan->setCurrentIndex(m_model->index(std::min(at, m_model->rowCount() - 1), 0));
}

bool frmStan::RemoveEntireStandard() {
    Session& s = m_ws.session();
    if (s.gStdTable.isEmpty()) return false;
    const QString name = s.gStdTable;
    if (MsgBox(QStringLiteral("Warning: This will completely remove the currently displayed standard.\rAre you sure you "
                              "want to delete the [") +
                   name + QStringLiteral("] Time Standard ?"),
               mb::YesNo) != MsgResult::Yes)
        return false;
    const Outcome o = removeStandard(s, m_ws.database(), name);
    if (!o.ok && !o.message.isEmpty()) MsgBox(o.message);
    LoadStandardsCombo();
    return o.ok;
}

void frmStan::mnuCreate_Click() {
    Session& s = m_ws.session();
    const QString remembered = s.gStdTable;
    s.gStdYear.clear();
    s.gStdDesc.clear();
    s.gStdTable.clear();
    frmDesig window(m_ws, false, this);
    window.exec();
    if (s.gStdTable.isEmpty()) s.gStdTable = remembered;
    LoadStandardsCombo();
}

void frmStan::mnuDesignators_Click() {
    frmDesig window(m_ws, true, this);
    window.exec();
    LoadStandardsCombo();
}

void frmStan::mnuFilters_Click() {
    const bool show = !vsEFilter->isVisible();
    mnuFilters->setChecked(show);
    vsEFilter->setVisible(show);
}

void frmStan::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_C && event->modifiers() == Qt::AltModifier)) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        if (m_model->rowCount() > 0) DeleteOneStandard();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmStan::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        HeadClick(1);
    }
}

} // namespace kvr
