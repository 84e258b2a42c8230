#include "ethernet/dissect/SomeIpCatalogue.h"

#include "ethernet/dissect/RcpEndpointRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterEthernetResources() { Q_INIT_RESOURCE(ethernet); }

namespace {

const char kSampleResource[] = ":/Text/res/SomeIp/SomeIpServices.json";

int64_t SteadyMs() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

}  // namespace

bool ParseCatalogueId(const QJsonValue &value, uint16_t &id) {
    if (value.isString()) {
        bool ok = false;
        const qulonglong v = value.toString().trimmed().toULongLong(&ok, 0);
        if (!ok || v > 65535) return false;
        id = uint16_t(v);
        return true;
    }
    if (value.isDouble()) {
        const double v = value.toDouble();
        if (!(v >= 0 && v <= 65535)) return false;
        id = uint16_t(std::trunc(v));
        return true;
    }
    return false;
}

SomeIpCatalogue::SomeIpCatalogue() : clock_(SteadyMs) {}

SomeIpCatalogue &SomeIpCatalogue::Instance() {
    static SomeIpCatalogue catalogue;
    return catalogue;
}

void SomeIpCatalogue::SetClock(std::function<int64_t()> clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    clock_ = clock ? std::move(clock) : std::function<int64_t()>(SteadyMs);
}

void SomeIpCatalogue::SetFolder(const QString &folder) {
    RcpEndpointRegistry::Instance().SetFolder(folder);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        folder_ = folder;
        loaded_ = false;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    const QString path = QDir(folder).filePath(QLatin1String(kFileName));
    if (QFileInfo::exists(path)) return;
    RegisterEthernetResources();
    if (!QFile::exists(QLatin1String(kSampleResource))) return;
    if (QFile::copy(QLatin1String(kSampleResource), path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                        QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void SomeIpCatalogue::CheckFile() {
    loaded_ = true;
    last_check_ms_ = clock_();
    QStringList candidates;
    if (!folder_.isEmpty()) candidates << folder_;
    candidates << QDir::currentPath();
    if (QCoreApplication::instance()) candidates << QCoreApplication::applicationDirPath();
    QString chosen;
    for (const QString &dir : candidates) {
        const QString path = QDir(dir).filePath(QLatin1String(kFileName));
        if (QFileInfo(path).isFile()) {
            chosen = path;
            break;
        }
    }
    if (chosen.isEmpty()) {
        services_.clear();
        file_path_.clear();
        file_time_ = QDateTime();
        return;
    }
    const QDateTime time = QFileInfo(chosen).lastModified();
    if (chosen != file_path_ || time != file_time_) {
        file_path_ = chosen;
        file_time_ = time;
        Load(chosen);
    }
}

void SomeIpCatalogue::Load(const QString &path) {
    services_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QJsonArray services = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("services")).toArray();
    for (const QJsonValue &element : services) {
        const QJsonObject object = element.toObject();
        uint16_t id = 0;
        if (!ParseCatalogueId(object.value(QLatin1String("id")), id)) continue;
        Service service;
        service.name = object.value(QLatin1String("name")).toString();
        service.category = object.value(QLatin1String("category")).toString();
        for (const QJsonValue &m : object.value(QLatin1String("methods")).toArray()) {
            const QJsonObject method = m.toObject();
            uint16_t method_id = 0;
            if (ParseCatalogueId(method.value(QLatin1String("id")), method_id))
                service.methods[method_id] = method.value(QLatin1String("name")).toString();
        }
        services_[id] = service;
    }
}

bool SomeIpCatalogue::Lookup(uint16_t service_id, uint16_t method_id, QString &name, QString &category,
                             QString &method_name) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!loaded_ || clock_() - last_check_ms_ > kCheckIntervalMs) CheckFile();
    const auto it = services_.constFind(service_id);
    if (it == services_.constEnd()) return false;
    name = it->name;
    category = it->category;
    method_name = it->methods.value(method_id);
    return true;
}
