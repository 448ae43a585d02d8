/*
 * Shows a one-line notice in a floating box and fades it out through the host's animator. fade_
 * holds the running animation's id, so Show, FadeOut and Hide can cancel it before changing the
 * opacity themselves. Show and Hide both leave the opacity at 1.
 */
#include "views/notice_bubble.h"

#include "views/floating_panel.h"
#include "views/text_block.h"
#include "widget/animator.h"
#include "widget/host.h"

namespace App {

using namespace Quarlo::Widget;

namespace {

constexpr float kTopMargin = 16;
constexpr float kCornerRadius = 16;
constexpr float kTextSize = 14;

}  // namespace

NoticeBubble::NoticeBubble() {
  // Screen readers announce a notice as it appears.
  role = Quarlo::Widget::Role::Notification;
  StyleAsFloatingPanel(*this, kCornerRadius);
  SetPadding(16, 8, 16, 8);
  SetHorizontalAlignment(Alignment::Center);
  SetVerticalAlignment(Alignment::Start);
  SetMargin(0, kTopMargin, 0, 0);
  label_ = AddTextBlock(*this, kTextSize, TextTone::Primary, false);
}

void NoticeBubble::Show(const std::string& text) {
  // Cancelling first stops an earlier fade from lowering the opacity of the text just shown.
  CancelFade();
  opacity = 1;
  label_->SetText(text);
  SetAccessibleName(text);
  SetVisible(true);
  InvalidateVisual();
  RaiseAutomationEvent(AutomationEvent::NotificationShown);
}

void NoticeBubble::FadeOut() {
  CancelFade();
  Host* host = GetHost();
  // Without a host there is no animator, so the notice drops straight to transparent.
  if (!host) {
    opacity = 0;
    return;
  }
  // The entry may outlive the notice (a rebuilt frame): it reaches the notice only through its link.
  fade_ =
      host->GetAnimator().Start(opacity, 0, kNoticeFadeSeconds, Easing::Linear, [link = Link()](float value) {
        if (Widget* notice = link->widget) {
          notice->opacity = value;
          notice->InvalidateVisual();
        }
      });
}

void NoticeBubble::Hide() {
  CancelFade();
  SetVisible(false);
  opacity = 1;
}

void NoticeBubble::CancelFade() {
  // Zero stands for no running fade. The id is cleared even when there is no host to cancel
  // through.
  if (fade_ != 0 && GetHost()) GetHost()->GetAnimator().Cancel(fade_);
  fade_ = 0;
}

const std::string& NoticeBubble::Text() const { return label_->Text(); }

}  // namespace App
