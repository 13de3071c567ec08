#pragma once

#include <QAbstractButton>

class QSvgRenderer;

// A clickable picture: draws an SVG of the artwork over its whole rectangle, shows the hand
// cursor and takes no focus, so clicking it leaves the focus in the field being edited.
class PictureButton final : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
public:
    explicit PictureButton(QWidget* parent = nullptr);
    ~PictureButton() override;

    QString picture() const { return m_picture; }
    void setPicture(const QString& resource);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_picture;
    QSvgRenderer* m_renderer = nullptr;
};
