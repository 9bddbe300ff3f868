#pragma once

#include <memory>

#include "platform/ui/screens/ViewController.h"

class ZTQRCodeResult;

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// "我的二维码": the student's QR code on a white card with the avatar, nickname, school,
// profession and department, all from "GetQRCode", loaded once per opening. The card is sized
// from the screen width: the code is (width - 100) square, the card (width - 50) by
// (width + 18).
class ZTUserInfoQRCodeController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTUserInfoQRCodeController(QObject* parent = nullptr);

    platform::ImageView* avatorView() const { return avatorView_; }
    platform::Label* nicknameView() const { return nicknameView_; }
    platform::Label* schoolView() const { return schoolView_; }
    platform::Label* departmentView() const { return departmentView_; }
    platform::Label* professionView() const { return professionView_; }
    platform::ImageView* qrcodeView() const { return qrcodeView_; }
    QWidget* cardView() const { return card_; }

    void bindModel(const ZTQRCodeResult& result);
    // "返回".
    void returnForward();

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    void placeLabels();

    QWidget* card_ = nullptr;
    platform::ImageView* avatorView_ = nullptr;
    platform::Label* nicknameView_ = nullptr;
    platform::Label* schoolView_ = nullptr;
    platform::Label* departmentView_ = nullptr;
    platform::Label* professionView_ = nullptr;
    platform::ImageView* qrcodeView_ = nullptr;
};
