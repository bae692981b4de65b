/*
 * Rebuilds a combo box from the open database's catalogue and finds the earlier choice again by
 * name; item 0 is blank, so catalogue entry n, counted from 0, sits at item n + 1.
 */
#include "ui/standards/StandardsCombo.h"

#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"

#include <QComboBox>

namespace kvr {

int fillStandardsCombo(QComboBox* combo, Workspace& ws, const QString& selected) {
    combo->clear();
    combo->addItem(QString(), QString());
    if (!ws.isOpen()) return 0;
    int chosen = 0;
    const QList<standards::StandardDefinition> list = standards::catalogue(ws.database());
    for (const standards::StandardDefinition& d : list) {
        const QString name = d.name.trimmed();
        combo->addItem(d.name + QStringLiteral("  ") + d.year + QLatin1Char(' ') + d.description, name);
        // Unnamed standards are passed over, so an empty selected keeps the blank item.
        if (!name.isEmpty() && name.compare(selected.trimmed(), Qt::CaseInsensitive) == 0) chosen = combo->count() - 1;
    }
    combo->setCurrentIndex(chosen);
    return int(list.size());
}

} // namespace kvr
