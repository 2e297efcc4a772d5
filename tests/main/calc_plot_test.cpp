/*
 * Runs the plot command in-process through RunCalc and checks its exit code, its messages and the
 * bytes of the files it writes. The fixture gives a test its own scratch folder and a picture path
 * in it, which loops clear between runs so that an old picture cannot pass for a new one.
 * Pictures, printer jobs and data files are read back whole as strings and compared at fixed
 * offsets. Saved data files are also patched and loaded again, and pipes, folders and devices are
 * tried as targets.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../web_skips.h"
#include "main/calc_commands.h"
#include "support/scratch_folder.h"
#include "toolkit/stream.h"

namespace vdx::calc {
namespace {

// The command's normal output is dropped. When err is given, its old text is replaced, so one
// string can serve several runs.
int Calc(std::vector<std::string> args, std::string* err = nullptr) {
  std::ostringstream out;
  std::ostringstream errors;
  const int code = RunCalc(args, out, errors);
  if (err) *err = errors.str();
  return code;
}

// GoogleTest builds a new fixture for each test, so files from one test are not seen by the next.
class CalcPlot : public ::testing::Test {
 protected:
  // A PNG file starts with eight signature bytes, of which the second to fourth spell "PNG". A
  // missing file, or one shorter than eight bytes, fails the read and counts as not written.
  bool PngWritten() const {
    std::ifstream in(png, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    return in && std::string(signature + 1, 3) == "PNG";
  }

  const test::ScratchFolder dir{"vdx_plot"};
  // Must be declared after dir, because members are initialised in order of declaration and this
  // one calls dir.In.
  const std::string png = dir.In("plot.png");
};

TEST_F(CalcPlot, WritesThePictureForEveryOption) {
  // Between them the runs cover a point given as an expression, where -2*PI/PI comes to -2, and
  // two families at once: k takes nine values from -2 to 2 in steps of 0.5, l takes 0 and 1.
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
  // From -2 to 2 in steps of 0.001 makes 4001 values of k, which must still be drawn. The range
  // further down makes 2000001 and must end with the message and no picture.
  EXPECT_EQ(Calc({"plot", "k", "--family", "k=-2,2,0.001", "--png", png}, &err), kOk) << err;
  EXPECT_TRUE(PngWritten());
  std::filesystem::remove(png);
  EXPECT_EQ(Calc({"plot", "k*x", "--family", "k=-1000,1000,0.001", "--png", png}, &err), kRejected);
  EXPECT_NE(err.find("Zeichnen abgebrochen"), std::string::npos) << err;
  EXPECT_FALSE(PngWritten());
}

TEST_F(CalcPlot, RejectsAndRefusesWithoutAPicture) {
  // kUsage stands for a command line that is wrong in itself, such as a missing target or an
  // option value out of range. kRejected stands for one that is well formed but fails on its
  // content, such as a formula without a value or a file that cannot be opened.
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"plot", "sin(", "--png", png}, kRejected},
      {{"plot", "x", "--coords", "1,2,1,3", "--png", png}, kRejected},  // empty system
      {{"plot", "x", "--point", "1,LN(0)", "--png", png}, kRejected},
      {{"plot", "x", "--coords", "-5,-5,5,3000000000", "--png", png}, kRejected},
      {{"plot", "x", "--png", (dir / "no" / "such.png").string()}, kRejected},
      // f'' of this function is longer than 255 characters.
      {{"plot", "sin(x)/cot(x)/sqr(x)", "--kind", "f2", "--png", png}, kRejected},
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

// A file that cannot be opened gives an empty string, so comparisons against expected bytes fail
// without a separate check.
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
  // Low byte first: 0x38 + 0x27 * 256 = 56 + 9984 = 10040.
  EXPECT_EQ(saved.substr(0, 2), std::string("\x38\x27", 2));  // identifier 10040
  // Printing again starts a fresh file; a reloaded graph saves to the same bytes.
  ASSERT_EQ(
      Calc({"plot", "--load-data", data.string(), "--print", "24pin", "--stretch", "0.5,0.5",
            "--out", laser.string(), "--save-data", (dir / "again.dat").string(), "--png", png}),
      kOk);
  // The 24-pin job goes to the path that held the laser job. Had it been appended, the old laser
  // start would still be in front.
  EXPECT_NE(Contents(laser).substr(0, 7), "\x1B*t300R");
  EXPECT_EQ(Contents(dir / "again.dat"), saved);
  EXPECT_TRUE(PngWritten());
}

TEST_F(CalcPlot, ALoadedGraphKeepsTheColoursOfItsCurves) {
  const auto data = dir / "graph.dat";
  const auto again = dir / "again.dat";
  ASSERT_EQ(Calc({"plot", "x", "--colour", "12", "--save-data", data.string()}), kOk);
  ASSERT_EQ(
      Calc({"plot", "--load-data", data.string(), "--colour", "10", "--save-data", again.string()}),
      kOk);
  const std::string before = Contents(data);
  const std::string after = Contents(again);
  // Equal sizes are required first, as the loop below indexes both strings by the length of one.
  ASSERT_EQ(before.size(), after.size());
  int differing = 0;
  for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
  // The curve was saved in colour 12 and the file loaded with colour 10. If loading recoloured the
  // curve as well, a second byte would differ.
  EXPECT_EQ(differing, 1) << "only the graph colour";
}

// Overwrites the encoded number in place and leaves the length alone. The string must already
// reach past the last byte written, since nothing is checked or extended.
void PutReal6(std::string& bytes, std::size_t at, double value) {
  const auto real = toolkit::EncodeReal6(value);
  std::copy(real.begin(), real.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// A data file whose stored y scale is 4000 pixels a unit and whose y offset is far off: the
// tool draws it, at once, with the scale and offsets its ranges give on the graph page, as
// the window does. One whose coordinate system spans no area is refused.
TEST_F(CalcPlot, ALoadedGraphTakesTheScaleItsRangesGive) {
  const auto data = dir / "graph.dat", steep = dir / "steep.dat", flat = dir / "flat.dat";
  ASSERT_EQ(Calc({"plot", "x^2-4", "--save-data", data.string()}), kOk);
  std::string bytes = Contents(data);
  PutReal6(bytes, 50, 4000.0);
  PutReal6(bytes, 170, 1e6);
  std::ofstream(steep, std::ios::binary) << bytes;
  // The flat file is made from the already patched bytes, so it carries the odd scale and offset
  // too; the steep file was written before this change.
  PutReal6(bytes, 32, -10.0);  // maxx made minx
  std::ofstream(flat, std::ios::binary) << bytes;
  EXPECT_EQ(Calc({"plot", "--load-data", flat.string(), "--png", png}), kRejected);
  ASSERT_EQ(Calc({"plot", "--load-data", data.string(), "--png", png}), kOk);
  const std::string expected = Contents(png);
  std::string err;
  ASSERT_EQ(Calc({"plot", "--load-data", steep.string(), "--png", png}, &err), kOk) << err;
  // The steep file must give the very picture of the unpatched one, which shows that the stored
  // scale and offset had no effect. Comparing inside EXPECT_TRUE keeps a failure from printing
  // both pictures.
  EXPECT_TRUE(Contents(png) == expected);
}

// Reads a 16-bit number, low byte first: 0x61 0x02 gives 97 + 512 = 609. The casts keep bytes from
// 0x80 up from turning negative where char is signed. Both at and at + 1 must lie inside the
// string.
int Word(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

// The plot view stands at (19,56)-(609,446) on the graph page.
TEST_F(CalcPlot, PictureAndHardcopyTakeThePlotViewWhole) {
  const auto pcx = dir / "graph.pcx";
  const auto laser = dir / "laser.prn";
  ASSERT_EQ(Calc({"plot", "x", "--pcx", pcx.string(), "--print", "laser", "--out", laser.string()}),
            kOk);
  const std::string header = Contents(pcx).substr(0, 12);
  ASSERT_EQ(header.size(), 12u);
  // The left edge 19 rounds down to 16, the nearest multiple of 8, as eight pixels share a byte.
  EXPECT_EQ(Word(header, 4), 16);  // the byte boundary left of the view
  EXPECT_EQ(Word(header, 6), 56);
  EXPECT_EQ(Word(header, 8), 609);
  EXPECT_EQ(Word(header, 10), 446);

  // Rows of 76 bytes from x = 16; pixels beside the view print white, not as bars.
  const std::string job = Contents(laser);
  const std::string start = "\x1B*t75R\x1B*r0A", row = " \x1B*b76W";
  ASSERT_EQ(job.substr(0, start.size()), start);
  std::vector<std::string> rows;
  // Steps from one row head to the next over its 76 data bytes, and stops at the first place where
  // no row head follows.
  for (std::size_t at = start.size(); job.compare(at, row.size(), row) == 0;
       at += row.size() + 76) {
    rows.push_back(job.substr(at + row.size(), 76));
  }
  // The view's rows 56 to 446, both included: 446 - 56 + 1 = 391.
  ASSERT_EQ(rows.size(), 391u);
  for (const std::string& r : rows) {
    ASSERT_EQ(r.size(), 76u);
    // Byte 0 covers x = 16 to 23, and the view starts at 19, so the top three bits stay clear.
    // Byte 74 covers 608 to 615, and the view ends at 609, so only its top two bits may be set.
    // Byte 75 lies wholly outside.
    EXPECT_EQ(r[0] & 0xE0, 0);
    EXPECT_EQ(r[74] & 0x3F, 0);
    EXPECT_EQ(r[75], 0);
  }
  // The y arrow's tip stands 4 rows below the view's top.
  for (int y = 0; y < 4; ++y) EXPECT_EQ(rows[y], std::string(76, '\0')) << y;
  EXPECT_NE(rows[4], std::string(76, '\0'));
}

// A FIFO's reader that takes everything written until Finish.
class FifoReader {
 public:
  // The order of the opens matters. A non-blocking open for reading succeeds without a writer, and
  // with that reader in place the open for writing does not wait. Blocking mode is then restored
  // so that the thread sleeps in read until data comes.
  explicit FifoReader(const std::filesystem::path& fifo)
      : read_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)),
        // Held open so the reader sees no end before the job has come.
        keep_(::open(fifo.c_str(), O_WRONLY)) {
    ::fcntl(read_, F_SETFL, 0);
    // Reads while the command is writing, since a pipe holds only a limited amount and a longer
    // job would otherwise block its writer.
    thread_ = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = ::read(read_, buffer, sizeof buffer)) > 0;) bytes_.append(buffer, n);
    });
  }
  // Closing keep_ removes the last writer once the command has closed its own end, so read returns
  // 0 and the thread ends. The join must come before bytes_ is returned, as the thread appends to
  // it. Call it once, before the reader is destroyed: destroying a std::thread that is still
  // joinable ends the process.
  std::string Finish() {
    ::close(keep_);
    thread_.join();
    ::close(read_);
    return bytes_;
  }

 private:
  // read_ stands before keep_ so that the reading end is opened first.
  int read_, keep_;
  std::string bytes_;
  std::thread thread_;
};

// Printing into --out never deletes what the path names.
TEST_F(CalcPlot, PrintingIntoAFileReplacesItAndWritesDevicesInPlace) {
  namespace fs = std::filesystem;
  const fs::path file = dir / "job.prn", fifo = dir / "fifo", folder = dir / "folder";
  const std::vector<std::string> print = {"plot", "x", "--print", "laser", "--out"};
  auto printTo = [&](const fs::path& out) {
    std::vector<std::string> args = print;
    args.push_back(out.string());
    return Calc(args);
  };
  std::ofstream(file) << "an older job";
  // Gives the old file a mode of its own, 0640, so the check after printing can tell whether the
  // replacement took it over.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(printTo(file), kOk);
  EXPECT_EQ(Contents(file).substr(0, 6), "\x1B*t75R");  // the job alone
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  VDX_NEEDS_FIFOS();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader must exist before printing starts; the test after this one expects a pipe without
  // one to be refused.
  FifoReader reader(fifo);
  ASSERT_EQ(printTo(fifo), kOk);
  // The pipe must deliver the same bytes as the regular file printed above.
  EXPECT_TRUE(reader.Finish() == Contents(file));
  EXPECT_TRUE(fs::is_fifo(fifo));

  fs::create_directory(folder);
  EXPECT_EQ(printTo(folder), kRejected);
  EXPECT_TRUE(fs::is_directory(folder));

  // Making a device node usually needs special rights. Where mknod fails, the device check is left
  // out and the test still passes.
  if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(printTo(dir / "null"), kOk);
    EXPECT_TRUE(fs::is_character_file(dir / "null"));
  }
}

// A pipe nobody writes or reads would make the tool wait for ever; the alarm ends the test
// instead.
TEST_F(CalcPlot, PipesAreRefusedAtOnce) {
  VDX_NEEDS_FIFOS();
  const auto fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"plot", "x", "--print", "9pin", "--out", fifo.string()}, "Datei nicht schreibbar: "},
      {{"plot", "--load-data", fifo.string(), "--png", png},
       "Datei nicht lesbar oder keine Datendatei: "},
      {{"plot", "x", "--png", png, "--load-functions", fifo.string()},
       "Datei nicht lesbar oder keine Funktionsdatei: "},
  };
  for (const auto& c : cases) {
    std::string err;
    ::alarm(10);
    EXPECT_EQ(Calc(c.args, &err), kRejected) << c.args[2];
    ::alarm(0);
    // The message must end in the path that was refused, not just name the kind of failure.
    EXPECT_NE(err.find(c.message + fifo.string()), std::string::npos) << err;
    // A refusal must leave the pipe itself in place, neither deleted nor replaced by a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  }
}

}  // namespace
}  // namespace vdx::calc
