#pragma once

#include <QHash>

namespace kvr {

// The value of key in store, made by make the first time and kept for the process; a store that holds
// more than most values starts again, so that its memory stays bounded.
template <typename Key, typename Value, typename Make>
Value keptValue(QHash<Key, Value>& store, const Key& key, qsizetype most, const Make& make) {
    if (const auto known = store.constFind(key); known != store.cend()) return *known;
    if (store.size() > most) store.clear();
    return *store.insert(key, make());
}

} // namespace kvr
