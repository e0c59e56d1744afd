#include "platform/ProcessNames.h"

#include <QFile>

namespace quorvel::ProcessNames {

QString name(qint64 pid) {
    if (pid <= 0) return {};
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.read(64)).trimmed();
}

bool isDock(qint64 pid) {
    return name(pid) == QLatin1String("Dock");
}

}  // namespace quorvel::ProcessNames
