#include "app/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include "data/file_replacement.h"
#include "data/in_out_error.h"

namespace sferion {

void SavePicture(const QImage& picture, const QString& path) {
  // Encoded whole in memory first: the file is touched only by the replacement's commit.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(picture)) throw InOutError("File access denied", writer.errorString().toStdString());
  TFileReplacement file(path.toStdString());
  file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  file.Commit();
}

}  // namespace sferion
