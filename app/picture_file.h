// Pictures saved as PNG files.
#pragma once

#include <QImage>
#include <QString>

namespace sferion {

// Writes `picture` as a PNG through the one writer that replaces files (TFileReplacement):
// a picture that cannot be written whole (a full disk, a file-size limit) leaves the file as
// it was. Throws InOutError, in the words every failed save is told in.
void SavePicture(const QImage& picture, const QString& path);

}  // namespace sferion
