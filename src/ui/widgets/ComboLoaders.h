#pragma once

#include <QVariantList>

class QComboBox;

namespace kvr::basUtil {

// Fills combo with the elements first to last of list, each as text, after what it held, and
// selects its first entry. Indexes outside the list are passed over.
void LoadComboFromArray(QComboBox* combo, const QVariantList& list, int first, int last);

} // namespace kvr::basUtil
