#pragma once

// The program's check box: a panel with a 16x16 state picture `mimg` and a caption label `mlbl`.
// With the radio image list the same control serves as a radio button; a group is kept exclusive
// by its owner. A click, or Space or Enter with the focus, toggles it: `clicked` goes out first,
// while `checked` still holds the old state, then the state flips and `changedByUser` goes out
// once. Setting `checked` from code notifies nobody.

#include "CaptionPanel.h"

#include <QList>
#include <QPixmap>

namespace orsa {

class TMyChBox : public TCaptionPanel {
    Q_OBJECT
    Q_PROPERTY(bool checked READ checked WRITE setChecked)
    // For forms: one of the program's two image lists.
    Q_PROPERTY(ImageSet imageSet READ imageSet WRITE setImageSet)

public:
    enum ImageSet { NoImages, CheckBoxImages, RadioImages, CustomImages };
    Q_ENUM(ImageSet)

    // Picture indexes within an image list.
    enum Picture { Unchecked = 0, UncheckedHighlighted = 1, Checked = 2, CheckedHighlighted = 3 };

    explicit TMyChBox(QWidget *parent = nullptr);

    bool checked() const { return m_checked; }
    void setChecked(bool checked);

    QList<QPixmap> images() const { return m_images; }
    // Four 16x16 pictures by `Picture` index; an empty list shows no picture.
    void setImages(const QList<QPixmap> &images);
    ImageSet imageSet() const { return m_imageSet; }
    void setImageSet(ImageSet set);

    // The index of the picture on show, -1 without an image list.
    int shownPicture() const;

signals:
    // The `OnCh` notification: after each change of state caused by the user.
    void changedByUser();

protected:
    void showLook(bool highlighted) override;
    void click() override;
    bool handleKey(const QKeyEvent &event) override;

private:
    void toggle();
    void showPicture(int index);
    void announceState();

    bool m_checked = false;
    QList<QPixmap> m_images;
    ImageSet m_imageSet = NoImages;
    int m_picture = Unchecked;
};

} // namespace orsa
