#include "ui/views/DIBSection.h"

#include "platform/VolumeApi.h"

#include <QImageReader>
#include <QString>

bool DIBSection::Load(const std::string& path)
{
    const std::string host = plat::ToHost(path);
    m_image = QImage();
    if (host.empty())
        return false;
    // Bitmap files only: the reader must not guess another format from
    // the contents.
    QImageReader reader(QString::fromStdString(host), "bmp");
    reader.setDecideFormatFromContent(false);
    return reader.read(&m_image);
}
