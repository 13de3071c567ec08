#pragma once

#include <QImage>
#include <QWidget>

// A picture control: holds a picture at its own pixel size and draws it scaled to fit the
// control with its proportions kept, centred.
class PhotoView final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
public:
    explicit PhotoView(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);

    // Loads a picture file (JPEG, BMP, or the program's SVG artwork). Returns false, and keeps
    // the picture shown, when the file is missing or is not a readable picture.
    bool loadFile(const QString& path);

    // The file the design-time picture was loaded from (for the .ui file).
    QString picture() const { return m_picture; }
    void setPicture(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QString m_picture;
};
