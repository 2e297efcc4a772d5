#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/calc_commands.h"

namespace vdx::calc {
namespace {

int Calc(std::vector<std::string> args, std::string* err = nullptr) {
  std::ostringstream out;
  std::ostringstream errors;
  const int code = RunCalc(args, out, errors);
  if (err) *err = errors.str();
  return code;
}

class CalcPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vdx_plot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    png = (dir / "plot.png").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  bool PngWritten() const {
    std::ifstream in(png, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    return in && std::string(signature + 1, 3) == "PNG";
  }

  std::filesystem::path dir;
  std::string png;
};

TEST_F(CalcPlot, WritesThePictureForEveryOption) {
  const std::vector<std::vector<std::string>> runs = {
      {"plot", "sin(x)", "--png", png},
      {"plot", "x^2", "--kind", "int-f", "--point", "0,-2*PI/PI", "--grid", "--labels", "--png",
       png},
      {"plot", "k*x^2+l", "--family", "k=-2,2,0.5", "--family", "l=0,1,1", "--coords",
       "-5,-10,5,10", "--colour", "12", "--png", png},
  };
  for (const auto& args : runs) {
    std::filesystem::remove(png);
    std::string err;
    EXPECT_EQ(Calc(args, &err), kOk) << args[1] << err;
    EXPECT_TRUE(PngWritten()) << args[1];
  }
}

TEST_F(CalcPlot, RejectsAndRefusesWithoutAPicture) {
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"plot", "sin(", "--png", png}, kRejected},
      {{"plot", "x", "--coords", "1,2,1,3", "--png", png}, kRejected},  // empty system
      {{"plot", "x", "--point", "1,LN(0)", "--png", png}, kRejected},
      {{"plot", "x", "--png", (dir / "no" / "such.png").string()}, kRejected},
      {{"plot", "x"}, kUsage},
      {{"plot", "x", "--kind", "g", "--png", png}, kUsage},
      {{"plot", "x", "--point", "1", "--png", png}, kUsage},
      {{"plot", "x", "--coords", "1,2,3", "--png", png}, kUsage},
      {{"plot", "x", "--family", "q=1,2,1", "--png", png}, kUsage},
      {{"plot", "x", "--colour", "16", "--png", png}, kUsage},
      {{"plot", "x", "--colour", "1.5", "--png", png}, kUsage},
      {{"eval", "x", "1", "--grid"}, kUsage},  // a switch of another command is a text there
  };
  for (const auto& c : cases) {
    std::filesystem::remove(png);
    EXPECT_EQ(Calc(c.args), c.code) << c.args[1] << " " << c.args.back();
    EXPECT_FALSE(PngWritten()) << c.args.back();
  }
}

}  // namespace
}  // namespace vdx::calc
