#pragma once

class QDate;
class QWidget;

namespace kvr {

class Workspace;
struct ResultsListChoice;

// Opens the graph window. The window and the chart library it draws with are the graph module beside
// the program (GraphModule), loaded when the first graph opens; a program or test that links the
// window itself uses it directly. frmGraph::showResultsGraph and showHealthGraph open it through
// graphWindows().
class GraphWindows {
public:
    virtual ~GraphWindows() = default;
    virtual void showResultsGraph(Workspace& ws, const ResultsListChoice& choice, QWidget* parent) = 0;
    virtual void showHealthGraph(Workspace& ws, const QDate& since, const QDate& end, bool hr, bool sleep,
                                 bool weight, bool wellness, QWidget* parent) = 0;
};

// The graph windows in use: those set last, else those linked into the program, else the graph
// module beside the program.
GraphWindows& graphWindows();
// Sets the graph windows to use (null: the default again); the caller keeps them.
void setGraphWindows(GraphWindows* windows);
// The window linked into the program (or loaded with the module) offers itself here.
void offerLinkedGraphWindows(GraphWindows* windows);

} // namespace kvr
