// The graph window's openers, and the entry point of the graph module (see ui/app/GraphModule.h),
// which the program loads when the first graph opens. Linked into a program instead, the window
// offers itself to graphWindows() at start.
#include "ui/reports/GraphWindows.h"
#include "ui/reports/frmGraph.h"

namespace kvr {

namespace {

class ChartGraphWindows final : public GraphWindows {
public:
    void showResultsGraph(Workspace& ws, const ResultsListChoice& choice, QWidget* parent) override {
        frmGraph window(ws, parent);
        if (choice.useSinceDate) window.SinceDate = choice.sinceDate;
        window.GraphType = 0;
        window.resultsList = choice;
        // Too few results: the message has been shown and no window opens.
        window.Load();
        if (!window.closeOnActivate()) window.exec();
    }

    void showHealthGraph(Workspace& ws, const QDate& since, const QDate& end, bool hr, bool sleep, bool weight,
                         bool wellness, QWidget* parent) override {
        frmGraph window(ws, parent);
        window.SinceDate = since;
        window.EndDate = end;
        window.GraphType = 99;
        window.Hr = hr;
        window.Sleep = sleep;
        window.Weight = weight;
        window.Wellness = wellness;
        window.Load();
        if (!window.closeOnActivate()) window.exec();
    }
};

ChartGraphWindows& chartGraphWindows() {
    static ChartGraphWindows windows;
    return windows;
}

[[maybe_unused]] const bool kOffered = [] {
    offerLinkedGraphWindows(&chartGraphWindows());
    return true;
}();

} // namespace

} // namespace kvr

extern "C" Q_DECL_EXPORT void* kvr_graph_windows() {
    return static_cast<kvr::GraphWindows*>(&kvr::chartGraphWindows());
}
