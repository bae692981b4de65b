#include "platform/mdb/JetFile.h"

namespace kvr::mdb {

struct JetFile::Impl {};

JetFile::JetFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
JetFile::~JetFile() = default;

std::unique_ptr<JetFile> JetFile::open(const QString&, QString* error) {
    if (error)
        *error = QStringLiteral("Reading first-edition databases is not available.");
    return nullptr;
}

QStringList JetFile::tableNames() const { return {}; }
std::optional<db::TableDef> JetFile::tableDef(const QString&) const { return std::nullopt; }
bool JetFile::readRows(const QString&, const std::function<bool(const QVariantList&)>&, QString* error) const {
    if (error)
        *error = QStringLiteral("Reading first-edition databases is not available.");
    return false;
}

bool CopyJetToDatabase(const QString& jetPath, db::Database&, QString* error, const std::function<void(int)>&) {
    return JetFile::open(jetPath, error) != nullptr;
}

} // namespace kvr::mdb
