#include "ui/app/ProgramModule.h"

#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kvr {

namespace {

// Every module's one entry point: what it makes, owned by the module.
using ModuleEntry = void* (*)();

} // namespace

ProgramModule::ProgramModule(QString name, QByteArray entry, QString folder)
    : m_name(std::move(name)), m_entry(std::move(entry)), m_folder(std::move(folder)) {}

QString ProgramModule::fileName(const QString& name) { return QStringLiteral("KVR-E-%1.so").arg(name); }

QString ProgramModule::path() const {
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    return QDir(folder).filePath(fileName(m_name));
}

void* ProgramModule::entry() {
    if (m_made) return m_made;
    // Never unloaded: its windows, and the libraries it pulls in, may keep threads and handlers of
    // their own until the program ends.
    QLibrary library(path());
    auto entry = reinterpret_cast<ModuleEntry>(library.resolve(m_entry.constData()));
    m_made = entry ? entry() : nullptr;
    if (!m_made) m_error = library.errorString();
    return m_made;
}

void ProgramModule::reportFailure(const QString& what) const {
    MsgBox(QStringLiteral("%1 cannot be opened: its module %2 could not be loaded.\n\n%3")
               .arg(what, QDir::toNativeSeparators(path()), m_error),
           mb::Exclamation);
}

} // namespace kvr
