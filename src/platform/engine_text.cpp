/*
 * Tries the bytes as UTF-8 and, on any decoding error, reads them all again as Latin-1, which
 * cannot fail.
 */
#include "platform/engine_text.h"

#include <QStringDecoder>

namespace tolmek {

QString EngineText(const std::string& text) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  if (!utf8.hasError()) return s;
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tolmek
