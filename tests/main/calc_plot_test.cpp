#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

TEST_F(CalcPlot, AFamilyIsDrawnWholeOrRefusedWithAMessage) {
  std::string err;
  EXPECT_EQ(Calc({"plot", "k", "--family", "k=-2,2,0.001", "--png", png}, &err), kOk) << err;
  EXPECT_TRUE(PngWritten());
  std::filesystem::remove(png);
  EXPECT_EQ(Calc({"plot", "k*x", "--family", "k=-1000,1000,0.001", "--png", png}, &err), kRejected);
  EXPECT_NE(err.find("Zeichnen abgebrochen"), std::string::npos) << err;
  EXPECT_FALSE(PngWritten());
}

TEST_F(CalcPlot, RejectsAndRefusesWithoutAPicture) {
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"plot", "sin(", "--png", png}, kRejected},
      {{"plot", "x", "--coords", "1,2,1,3", "--png", png}, kRejected},  // empty system
      {{"plot", "x", "--point", "1,LN(0)", "--png", png}, kRejected},
      {{"plot", "x", "--coords", "-5,-5,5,3000000000", "--png", png}, kRejected},
      {{"plot", "x", "--png", (dir / "no" / "such.png").string()}, kRejected},
      {{"plot", "x"}, kUsage},
      {{"plot", "x", "--kind", "g", "--png", png}, kUsage},
      {{"plot", "x", "--point", "1", "--png", png}, kUsage},
      {{"plot", "x", "--coords", "1,2,3", "--png", png}, kUsage},
      {{"plot", "x", "--family", "q=1,2,1", "--png", png}, kUsage},
      {{"plot", "x", "--colour", "16", "--png", png}, kUsage},
      {{"plot", "x", "--colour", "1.5", "--png", png}, kUsage},
      {{"eval", "x", "1", "--grid"}, kUsage},  // a switch of another command is a text there
      {{"plot", "x", "--print", "laser", "--png", png}, kUsage},  // where to?
      {{"plot", "x", "--print", "daisy", "--out", png}, kUsage},
      {{"plot", "x", "--out", png}, kUsage},
      {{"plot", "x", "--print", "laser", "--resolution", "120", "--out", png}, kUsage},
      {{"plot", "x", "--print", "9pin", "--stretch", "0,0", "--out", png}, kUsage},
      {{"plot", "x", "--print", "24pin", "--stretch", "-1,1", "--out", png}, kUsage},
      {{"plot", "x", "--print", "24pin", "--stretch", "1,10.5", "--out", png}, kUsage},
      {{"plot", "--png", png}, kUsage},  // neither a function nor a data file
      {{"plot", "--load-data", (dir / "none.dat").string(), "--png", png}, kRejected},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(png);
    EXPECT_EQ(Calc(c.args), c.code) << c.args[1] << " " << c.args.back();
    EXPECT_FALSE(PngWritten()) << c.args.back();
  }
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CalcPlot, PicturesHardcopiesAndDataFiles) {
  const auto pcx = dir / "graph.pcx";
  const auto laser = dir / "laser.prn";
  const auto data = dir / "graph.dat";
  ASSERT_EQ(Calc({"plot", "sin(x)", "--pcx", pcx.string(), "--print", "laser", "--resolution",
                  "300", "--out", laser.string(), "--save-data", data.string()}),
            kOk);
  EXPECT_EQ(Contents(pcx).substr(0, 2), std::string("\x0A\x02", 2));  // PCX version 2
  EXPECT_EQ(Contents(laser).substr(0, 7), "\x1B*t300R");
  const std::string saved = Contents(data);
  EXPECT_EQ(saved.substr(0, 2), std::string("\x38\x27", 2));  // identifier 10040
  // Printing again starts a fresh file; a reloaded graph saves to the same bytes.
  ASSERT_EQ(
      Calc({"plot", "--load-data", data.string(), "--print", "24pin", "--stretch", "0.5,0.5",
            "--out", laser.string(), "--save-data", (dir / "again.dat").string(), "--png", png}),
      kOk);
  EXPECT_NE(Contents(laser).substr(0, 7), "\x1B*t300R");
  EXPECT_EQ(Contents(dir / "again.dat"), saved);
  EXPECT_TRUE(PngWritten());
}

}  // namespace
}  // namespace vdx::calc
