/*
 * Keeps one process-wide UsageClient behind gClientLock. Start-up checks the opt-out variable and
 * the https scheme, reads or creates the client id in the hive, and gathers the session, language
 * and OS facts into the options. Report and flush calls forward to the client when one exists and
 * do nothing otherwise.
 */
#include "usage/usage_stats.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/os_release.h"
#include "platform/registry/hive.h"
#include "usage/client_id.h"
#include "usage/feature_names.h"
#include "usage/language_tag.h"

namespace Quarlo::Usage {

namespace {

// Guards only the gClient pointer; the client has its own lock.
std::mutex gClientLock;
// Never destroyed: at exit the sender may still be waiting on a network that does not answer, and the
// process ends without waiting for it.
UsageClient* gClient = nullptr;

// The pointer may be used after the lock is released because the client is never destroyed.
UsageClient* CurrentClient() {
  std::lock_guard hold(gClientLock);
  return gClient;
}

std::string SecondsSince1970() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}  // namespace

bool IsSecureCollectUrl(std::string_view url) {
  static constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    const char c = url[i];
    if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != kScheme[i]) return false;
  }
  return true;
}

std::string RequestUrlOf(const UsageDeployment& deployment) {
  // The three values are appended exactly as given.
  return deployment.collectUrl + "?measurement_id=" + deployment.measurementId +
         "&api_secret=" + deployment.apiSecret;
}

void StartUsageStats(Platform::Hive& hive, const UsageStart& start) {
  // Checked before the lock: any value, even an empty one, turns statistics off.
  if (std::getenv(kNoUsageStatsSwitch) != nullptr) return;
  std::lock_guard hold(gClientLock);
  // A second start is a no-op.
  if (gClient != nullptr) return;
  UsageClientOptions options;
  // The hive is read or written before the sender thread exists.
  options.facts.clientId = UsageClientId(hive, start.keyPath);
  options.facts.sessionId = SecondsSince1970();
  options.facts.program = start.program;
  options.facts.version = start.version;
  options.facts.language = UserLanguageTag();
  options.facts.osVersion = Platform::DistributionVersion();
  options.requestUrl = RequestUrlOf(start.deployment);
  options.wakeInterval = start.wakeInterval;
  // A null from Start leaves gClient null, so a later call tries again.
  gClient = UsageClient::Start(std::move(options)).release();
}

void StartBuiltInUsageStats(std::string_view program, std::string_view version, std::string_view keyPath) {
  std::optional<UsageDeployment> deployment = BuiltInDeployment();
  if (!deployment) return;
  UsageStart start;
  start.program = program;
  start.version = version;
  start.keyPath = keyPath;
  start.deployment = std::move(*deployment);
  StartDeployedUsageStats(Platform::UserHive(), start);
}

void StartDeployedUsageStats(Platform::Hive& hive, const UsageStart& start) {
  // Refused before the hive is touched, so no id is stored.
  if (!IsSecureCollectUrl(start.deployment.collectUrl)) {
    std::fprintf(stderr, "quarloview: usage statistics are off: the collection URL %s is not https://\n",
                 start.deployment.collectUrl.c_str());
    return;
  }
  StartUsageStats(hive, start);
}

void ReportFeature(std::string_view name) {
  if (UsageClient* client = CurrentClient()) client->Report(name);
}

void ReportCommand(std::string_view commandName) {
  // Filtered commands never reach the queue.
  if (const std::optional<std::string> feature = ReportedFeatureOf(commandName)) ReportFeature(*feature);
}

void FlushUsageStats(std::chrono::milliseconds timeout) {
  if (UsageClient* client = CurrentClient()) client->Flush(timeout);
}

}  // namespace Quarlo::Usage
