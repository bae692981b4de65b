#pragma once

#include "ui/app/ProgramModule.h"
#include "ui/reports/GraphWindows.h"

#include <QString>

namespace kvr {

// The graph windows of the graph module: the graph window and the chart library it draws with are a
// library of their own beside the program, loaded when the first graph opens, so that the program
// starts without the chart library and the OpenGL libraries it pulls in. When the module cannot be
// loaded, opening a graph says so and opens nothing.
class GraphModule final : public GraphWindows {
public:
    // folder: where the module is looked for; the program's own folder when empty.
    explicit GraphModule(QString folder = {});

    void showResultsGraph(Workspace& ws, const ResultsListChoice& choice, QWidget* parent) override;
    void showHealthGraph(Workspace& ws, const QDate& since, const QDate& end, bool hr, bool sleep, bool weight,
                         bool wellness, QWidget* parent) override;

    // Loads the module once; false when it cannot be loaded.
    bool load();

private:
    // The module's windows, or null after saying why they cannot be loaded.
    GraphWindows* windows();

    ProgramModule m_module;
    GraphWindows* m_windows = nullptr;
};

} // namespace kvr
