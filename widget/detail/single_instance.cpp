// SingleInstance over the POSIX channel: the kit's portable face of instance_channel.

#include "widget/kit/single_instance.h"

#include <cstdlib>

#include "widget/detail/instance_channel.h"
#include "widget/detail/instance_frame.h"

namespace Quarlo::Widget::Kit {

// The first variable that is set and non-empty decides the result. If it is unusable, the result
// is empty and DESKTOP_STARTUP_ID is not tried.
std::string ActivationTokenOfThisStart() {
  for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    return Detail::IsUsableActivationToken(value) ? std::string(value) : std::string();
  }
  return {};
}

// Without a channel the instance counts as primary and runs on its own.
SingleInstance::SingleInstance(std::string identity)
    : channel_(Detail::InstanceChannel::Open(identity)), primary_(!channel_ || channel_->IsPrimary()) {}

SingleInstance::~SingleInstance() = default;

// Without a channel, nothing can be handed over.
bool SingleInstance::Send(const InstanceMessage& message, int timeoutMs) {
  return channel_ && channel_->Send(message, timeoutMs);
}

// Without a channel the handler is dropped and never called.
void SingleInstance::SetOnCommand(std::function<void(const InstanceMessage&)> handler) {
  if (channel_) channel_->SetHandler(std::move(handler));
}

}  // namespace Quarlo::Widget::Kit
