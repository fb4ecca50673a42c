#include "host/file_system.h"

#include <memory>

namespace pagedit::file_system {
namespace {

// The test's plan. Process-wide as the system is (a fault is the disk's, not one editor's), and
// only ever set by a test; atomic, as a signal handler's removal of a temporary file counts too.
std::atomic<long> CallsSincePlan{0};
long PlannedCall = 0;
int PlannedError = 0, PlannedExitCode = 0;
bool PlannedEnd = false;
std::atomic<bool> PlanStruck{false};
std::atomic<Call> StruckCall{Call::Open};

void Plan(long call_number, int error, bool end, int exit_code) {
  CallsSincePlan = 0;
  PlannedCall = call_number;
  PlannedError = error;
  PlannedEnd = end;
  PlannedExitCode = exit_code;
  PlanStruck = false;
  fault_plan::Planned = true;
}

// The stream's cookie holds its descriptor, and is given back with it at the close.
int DescriptorOf(void* cookie) { return *static_cast<int*>(cookie); }

ssize_t WriteAll(void* cookie, const char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t written = Write(DescriptorOf(cookie), bytes + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  return static_cast<ssize_t>(done);
}

int CloseDescriptor(void* cookie) {
  const std::unique_ptr<int> descriptor(static_cast<int*>(cookie));
  return Close(*descriptor);
}

}  // namespace

std::FILE* OpenStream(int descriptor) {
  auto cookie = std::make_unique<int>(descriptor);
  std::FILE* stream =
      fopencookie(cookie.get(), "wb", {nullptr, WriteAll, nullptr, CloseDescriptor});
  if (stream) static_cast<void>(cookie.release());
  return stream;
}

namespace fault_plan {

std::atomic<bool> Planned{false};

bool Strikes(Call call) {
  if (++CallsSincePlan != PlannedCall) return false;
  if (PlannedEnd) _exit(PlannedExitCode);
  StruckCall = call;
  PlanStruck = true;
  errno = PlannedError;
  return true;
}

}  // namespace fault_plan

void PlanFailure(long call_number, int error) { Plan(call_number, error, false, 0); }

void PlanEnd(long call_number, int exit_code) { Plan(call_number, 0, true, exit_code); }

FaultReport EndPlan() {
  fault_plan::Planned = false;
  return {CallsSincePlan.load(), PlanStruck.load(), StruckCall.load()};
}

}  // namespace pagedit::file_system
