#pragma once

#include <QAbstractButton>

class QSvgRenderer;

// A clickable picture: draws an SVG of the artwork over its whole rectangle and shows the hand
// cursor. A click takes no focus, so it leaves the focus in the field being edited; Tab reaches
// it, and Space or Enter presses it.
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

    // What the artwork says, for assistive technology: its caption ("Salva"), or the name of a
    // picture without one ("Scheda successiva"); empty for artwork of neither kind.
    QString caption() const { return m_caption; }
    // Whether anything listens to its clicks: a picture button that does nothing (a logo) is a
    // picture, not a control.
    bool acts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_picture;
    QString m_caption;
    QSvgRenderer* m_renderer = nullptr;
};
