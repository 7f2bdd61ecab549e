/*
 * Gives each fiber its own dictionary::ThreadData in a fiber-local slot and plugs the record files
 * into the program's thread steps. The layer's four steps forward to the dictionary's thread data,
 * and InstallDataLayer points that thread data's source at this slot.
 */
#include "frame/data_layer.h"

#include "frame/thread_state.h"
#include "dictionary/thread_data.h"
#include "platform/fiber/fiber_local.h"

namespace app {
namespace {

platform::FiberLocal<dictionary::ThreadData>& perThread() {
  static platform::FiberLocal<dictionary::ThreadData> local;
  return local;
}

class FiberDataLayer final : public ThreadDataLayer {
 public:
  void MakeThreadFiles() override { dictionary::threadData().MakeFiles(); }
  void ConstructDictionary() override { dictionary::threadData().ConstructDictionary(ThreadErrors()); }
  void DestroyDictionary() override { dictionary::threadData().DestroyDictionary(); }
  void ReleaseThreadFiles() override { dictionary::threadData().ReleaseFiles(); }
};

}  // namespace

void InstallDataLayer() {
  static FiberDataLayer layer;
  // The source is set before the layer is registered, and each call reuses the same static layer.
  dictionary::setThreadDataSource([]() -> dictionary::ThreadData& { return *perThread(); });
  SetThreadDataLayer(&layer);
}

}  // namespace app
