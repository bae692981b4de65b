/*
 * Opens libzip at run time and fills a table of function pointers from it. Libzip::load() either
 * returns a complete table or nothing, and libzip() keeps the program's one shared copy.
 */
#include "platform/archive/Libzip.h"

#include <QStringList>

#include <dlfcn.h>

namespace kvr::archive {

Libzip::~Libzip() {
    if (m_handle) dlclose(m_handle);
}

std::unique_ptr<Libzip> Libzip::load(const QString& file, QString& error) {
    // Clears any earlier loader error, so that the reason read below belongs to this dlopen.
    dlerror();
    void* handle = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = QStringLiteral("The ZIP library %1 could not be loaded: %2.")
                    .arg(file, reason ? QString::fromLocal8Bit(reason) : QStringLiteral("unknown error"));
        return nullptr;
    }
    auto lib = std::make_unique<Libzip>();
    // From here the object owns the handle, so the early return below also closes the library.
    lib->m_handle = handle;
    QStringList missing;
// Each listed name serves twice: as the member to fill and, turned into a string, as the symbol to
// look up. Its type comes from the declaration in zip.h, so nothing is linked.
#define KVR_LIBZIP_RESOLVE(name)                                                                                    \
    lib->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                                         \
    if (!lib->name) missing << QStringLiteral(#name);
    KVR_LIBZIP_FUNCTIONS(KVR_LIBZIP_RESOLVE)
#undef KVR_LIBZIP_RESOLVE
    if (!missing.isEmpty()) {
        error = QStringLiteral("The ZIP library %1 lacks %2.").arg(file, missing.join(QStringLiteral(", ")));
        return nullptr;
    }
    error.clear();
    return lib;
}

QString Libzip::errorText(int zipError, int systemError) const {
    zip_error_t e;
    zip_error_init(&e);
    zip_error_set(&e, zipError, systemError);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

QString libzipFile() { return QStringLiteral(KVR_LIBZIP_SONAME); }

const Libzip* libzip(QString* error) {
    struct Loaded {
        std::unique_ptr<Libzip> lib;
        QString error;
    };
    // Kept open for the rest of the run: archives opened later use the same functions.
    static const Loaded* const loaded = [] {
        // Never deleted, so the library is not closed during static destruction. A failed load is
        // kept as well: later calls return null with the same reason and do not try again.
        auto* l = new Loaded;
        l->lib = Libzip::load(libzipFile(), l->error);
        return l;
    }();
    if (error) *error = loaded->error;
    return loaded->lib.get();
}

} // namespace kvr::archive
