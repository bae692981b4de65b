/*
 * Passes graph requests on to a GraphWindows object that comes either from code linked into the
 * program or from a module loaded on demand. Each request goes through windows(), which reports a
 * failed load, and the request is then dropped.
 */
#include "ui/app/GraphModule.h"

namespace kvr {

namespace {

const QString kModule = QStringLiteral("graph");

GraphWindows* g_linked = nullptr;

} // namespace

GraphModule::GraphModule(QString folder) : m_module(kModule, "kvr_graph_windows", std::move(folder)) {}

bool GraphModule::load() {
    // A failed load leaves m_windows null, so the next request tries the module again.
    if (!m_windows) m_windows = static_cast<GraphWindows*>(m_module.entry());
    return m_windows != nullptr;
}

GraphWindows* GraphModule::windows() {
    if (load()) return m_windows;
    m_module.reportFailure(QStringLiteral("The graph"));
    return nullptr;
}

void GraphModule::showResultsGraph(Workspace& ws, const ResultsListChoice& choice, QWidget* parent) {
    if (GraphWindows* w = windows()) w->showResultsGraph(ws, choice, parent);
}

void GraphModule::showHealthGraph(Workspace& ws, const QDate& since, const QDate& end, bool hr, bool sleep,
                                  bool weight, bool wellness, QWidget* parent) {
    if (GraphWindows* w = windows()) w->showHealthGraph(ws, since, end, hr, sleep, weight, wellness, parent);
}

GraphWindows& graphWindows() {
    // An offered implementation wins; the module object is made only at the first call without
    // one.
    if (g_linked) return *g_linked;
    static GraphModule besideTheProgram;
    return besideTheProgram;
}

void offerLinkedGraphWindows(GraphWindows* windows) {
    // The first offer stays; later ones are ignored.
    if (!g_linked) g_linked = windows;
}

} // namespace kvr
