#pragma once

#include <QString>

#include <memory>
#include <zip.h>

namespace kvr::archive {

// The libzip functions the archive layer calls.
#define KVR_LIBZIP_FUNCTIONS(F)                                                                                     \
    F(zip_close) F(zip_dir_add) F(zip_discard) F(zip_error_code_system) F(zip_error_code_zip) F(zip_error_fini)    \
    F(zip_error_init) F(zip_error_set) F(zip_error_strerror) F(zip_error_system_type) F(zip_error_to_data)         \
    F(zip_fclose) F(zip_file_add) F(zip_file_get_external_attributes) F(zip_file_strerror) F(zip_fopen_index)      \
    F(zip_fread) F(zip_get_archive_comment) F(zip_get_error) F(zip_get_name) F(zip_get_num_entries) F(zip_open)    \
    F(zip_set_archive_comment) F(zip_set_file_compression) F(zip_source_free) F(zip_source_function)               \
    F(zip_source_make_command_bitmap) F(zip_stat_index) F(zip_stat_init) F(zip_strerror)

// libzip, opened from its shared library when an archive is first written or read rather than linked:
// the library and the compression and crypto libraries it needs would otherwise be loaded and
// relocated at every start of the program.
struct Libzip {
#define KVR_LIBZIP_MEMBER(name) decltype(&::name) name = nullptr;
    KVR_LIBZIP_FUNCTIONS(KVR_LIBZIP_MEMBER)
#undef KVR_LIBZIP_MEMBER

    Libzip() = default;
    Libzip(const Libzip&) = delete;
    Libzip& operator=(const Libzip&) = delete;
    ~Libzip();

    // The library in file (a name the dynamic loader looks up, or a path) with every function above;
    // null, with the reason in error, when it cannot be opened or lacks one of them.
    static std::unique_ptr<Libzip> load(const QString& file, QString& error);

    // The library's text for an error code (and the system error beside it, if any).
    QString errorText(int zipError, int systemError = 0) const;

private:
    void* m_handle = nullptr;
};

// The library file the program opens: the runtime library of the libzip it was built with.
QString libzipFile();

// The program's libzip, opened on the first call and kept; null when it cannot be opened, with the
// reason (naming the library) in error.
const Libzip* libzip(QString* error = nullptr);

} // namespace kvr::archive
