#include "ui/widgets/ComboLoaders.h"

#include <QComboBox>

namespace kvr::basUtil {

void LoadComboFromArray(QComboBox* combo, const QVariantList& list, int first, int last) {
    for (int i = qMax(first, 0); i <= last && i < list.size(); ++i)
        combo->addItem(list.at(i).toString());
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

} // namespace kvr::basUtil
