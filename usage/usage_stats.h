#pragma once
// The program's usage statistics: one client per process, started at start-up, fed by the command
// dispatcher, flushed at exit. Private by default: a build configured without a measurement id and API
// secret has no deployment, and then no client is ever created, so nothing is stored, no thread runs
// and no connection is made. The environment variable QUARLO_SDK_NO_USAGE_STATS, whatever its value,
// turns a configured build's client off too.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "usage/usage_client.h"

namespace Quarlo::Platform {
class Hive;
}

namespace Quarlo::Usage {

inline constexpr const char* kNoUsageStatsSwitch = "QUARLO_SDK_NO_USAGE_STATS";
// How long the program's exit waits for the last batch.
inline constexpr std::chrono::milliseconds kUsageFlushTimeout{1500};

// Where the events go: the collector's URL and the measurement id and secret that name the stream.
struct UsageDeployment {
  std::string measurementId;  // "G-" and ten upper-case letters and digits
  std::string apiSecret;      // 22 letters, digits and underscores
  std::string collectUrl;     // the collection endpoint, without a query
};

// The deployment fixed when this build was configured (QUARLO_USAGE_MEASUREMENT_ID,
// QUARLO_USAGE_API_SECRET, QUARLO_USAGE_URL); nothing for a build without one, which is the default.
std::optional<UsageDeployment> BuiltInDeployment();

// Whether events may be posted to a collection URL: only over https ("https://", in any case), so that
// neither the id nor the secret nor the events cross the network readable.
bool IsSecureCollectUrl(std::string_view url);

// collectUrl with the measurement id and the secret as its query.
std::string RequestUrlOf(const UsageDeployment& deployment);

struct UsageStart {
  std::string program;
  std::string version;
  std::string keyPath;  // the key below which the client id is kept as UsageId
  UsageDeployment deployment;
  std::chrono::milliseconds wakeInterval = kWakeInterval;
};

// Creates the process's client: returns at once when QUARLO_SDK_NO_USAGE_STATS exists (also empty) or
// a client exists already; otherwise reads or makes the client id in hive, queues app_start and starts
// the sender. Callers: StartDeployedUsageStats, and tests with a receiver of their own.
void StartUsageStats(Platform::Hive& hive, const UsageStart& start);

// StartUsageStats for a deployment whose collection URL IsSecureCollectUrl accepts; any other is refused
// with a line on stderr, and then nothing is stored, started or sent. Callers: StartBuiltInUsageStats.
void StartDeployedUsageStats(Platform::Hive& hive, const UsageStart& start);

// StartDeployedUsageStats with BuiltInDeployment and the user's hive; does nothing in a build without a
// deployment. Callers: the start-up sequence of a full start outside test mode.
void StartBuiltInUsageStats(std::string_view program, std::string_view version, std::string_view keyPath);

// Queues a feature_use event for name (1 to 40 of a-z, 0-9 and "_"; others are dropped); nothing
// without a client. Any thread; returns at once.
void ReportFeature(std::string_view name);

// ReportFeature of the feature the named command reports (ReportedFeatureOf), if any. Callers: the
// command dispatcher, before it runs any command, whether or not the command then has an effect.
void ReportCommand(std::string_view commandName);

// Asks the client to post what is queued and end, and waits for that at most timeout; nothing
// without a client. Callers: the start-up sequence at exit, with kUsageFlushTimeout.
void FlushUsageStats(std::chrono::milliseconds timeout);

}  // namespace Quarlo::Usage
