#pragma once

#include <QByteArray>
#include <QString>

namespace kvr {

// A library of the program's own beside it, KVR-E-<name>.so, loaded when it is first needed and kept
// to the end, so that the program starts without it and without the libraries it pulls in. The
// module holds only its own windows and takes everything else from the program, which exports its
// symbols; its one entry point hands out what it makes.
class ProgramModule {
public:
    // folder: where the module is looked for; the program's own folder when empty.
    ProgramModule(QString name, QByteArray entry, QString folder = {});

    // What the entry point hands out, loading the module once; null when it cannot be loaded
    // (reportFailure then gives the reason).
    void* entry();
    // The module's full path.
    QString path() const;
    // The module's file name, the same in the build tree and beside an installed program.
    static QString fileName(const QString& name);
    // Says that `what` ("The browser") cannot be opened because the module could not be loaded.
    void reportFailure(const QString& what) const;

private:
    QString m_name;
    QByteArray m_entry;
    QString m_folder;
    void* m_made = nullptr;
    QString m_error;
};

} // namespace kvr
