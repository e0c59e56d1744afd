// Any bytes as the stored settings; decoding never fails, whatever it gets.
#include <QByteArray>

#include "app/model/AppSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorvel::AppSettings::decode(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
