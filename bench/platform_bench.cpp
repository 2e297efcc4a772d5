#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/frame.h"
#include "platform/graphics_device.h"

namespace {

using vdx::platform::Device;
using vdx::platform::GraphicsDevice;

GraphicsDevice& PreparedDevice() {
  GraphicsDevice& device = Device();
  device.Reset();
  for (int y = 0; y < GraphicsDevice::kHeight; y += 8) {
    device.SetFill(1, (y / 8) & 15);
    device.FillRect(0, y, 639, y + 7);
  }
  return device;
}

// One frame as the window shows it: colour indices through the DAC to RGB, scaled.
void BM_PresentFrame(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  GraphicsDevice& device = PreparedDevice();
  std::vector<std::uint32_t> out(static_cast<std::size_t>(640 * scale) * (480 * scale));
  for (auto _ : state) {
    vdx::platform::RenderFrame(device, scale, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentFrame)->Arg(1)->Arg(2)->Arg(3);

void BM_FullScreenFillRect(benchmark::State& state) {
  GraphicsDevice& device = PreparedDevice();
  int colour = 0;
  for (auto _ : state) {
    device.SetFill(1, colour++ & 15);
    device.FillRect(0, 0, 639, 479);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullScreenFillRect);

// Lines fanning across the whole screen, as a curve storm or the intro's wipe draws them.
void BM_DrawLineStorm(benchmark::State& state) {
  GraphicsDevice& device = PreparedDevice();
  constexpr int kLines = 1000;
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) {
      device.SetDrawColor(i & 15);
      device.DrawLine(0, i % 480, 639, 479 - i % 480);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DrawLineStorm);

}  // namespace
