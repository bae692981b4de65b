#pragma once

class QDate;
class QWidget;

namespace kvr {

class Workspace;
struct ResultsListChoice;

// Opens the graph window. The window and the chart library it draws with are the graph module beside
// the program (GraphModule), loaded when the first graph opens; a program or test that links the
// window itself uses it directly. The main window hands the graph windows it was given, else
// graphWindows(), to the windows that open graphs.
class GraphWindows {
public:
    virtual ~GraphWindows() = default;
    virtual void showResultsGraph(Workspace& ws, const ResultsListChoice& choice, QWidget* parent) = 0;
    virtual void showHealthGraph(Workspace& ws, const QDate& since, const QDate& end, bool hr, bool sleep,
                                 bool weight, bool wellness, QWidget* parent) = 0;
};

// The program's own graph windows: those linked into the program, else the graph module beside the
// program.
GraphWindows& graphWindows();
// The window linked into the program (or loaded with the module) offers itself here.
void offerLinkedGraphWindows(GraphWindows* windows);

} // namespace kvr
