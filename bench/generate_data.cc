// Generates a parcels file and a points file of realistic shape, the same
// for the same arguments: a grid of parcels whose corners are the boundary
// points, shared by neighbouring parcels and across district borders;
// districts as square blocks of the grid; one point record per point with
// 8 attributes (number, X, Y, 4 coded attributes, a free text). About 1 %
// of the records name a point in no parcel and about 1 % of the coded
// values are no codes. Code page 1250, CR LF.
//
//   generate_data COLUMNS ROWS BLOCK SEED FOLDER
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

struct CodedAttribute {
  const char* name;
  std::vector<std::pair<const char*, const char*>> codes;  // code, description (UTF-8)
};

const CodedAttribute kAttributes[] = {
    {"ZRD", {{"1", "pomiar na osnowę"}, {"2", "pomiar fotogrametryczny"}, {"3", "wektoryzacja mapy"},
             {"4", "digitalizacja"}, {"5", "inne źródło"}, {"9", "nieznane"}}},
    {"BPP", {{"1", "do 0.10 m"}, {"2", "0.11 - 0.30 m"}, {"3", "0.31 - 0.60 m"}, {"4", "0.61 - 3.00 m"},
             {"5", "powyżej 3.00 m"}}},
    {"STB", {{"0", "brak informacji"}, {"1", "znak z kamienia"}, {"2", "słupek betonowy"},
             {"3", "rurka żelazna"}, {"4", "pal drewniany"}, {"5", "szczegół terenowy"},
             {"6", "bolec"}, {"7", "żółty plastik"}}},
    {"RZG", {{"1", "granica ustalona"}, {"2", "granica przyjęta"}, {"3", "granica sporna"},
             {"4", "granica wznowiona"}}},
};

// Code page 1250 bytes of the Polish letters this file writes.
std::string ToCp1250(const std::string& utf8) {
  static const std::pair<const char*, char> letters[] = {
      {"ą", '\xB9'}, {"ć", '\xE6'}, {"ę", '\xEA'}, {"ł", '\xB3'}, {"ń", '\xF1'}, {"ó", '\xF3'},
      {"ś", '\x9C'}, {"ź", '\x9F'}, {"ż", '\xBF'}, {"Ł", '\xA3'}, {"Ś", '\x8C'}, {"Ż", '\xAF'}};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    bool replaced = false;
    for (const auto& [letter, byte] : letters) {
      const std::string l = letter;
      if (utf8.compare(i, l.size(), l) == 0) {
        out += byte;
        i += l.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += utf8[i++];
  }
  return out;
}

class Output {
 public:
  explicit Output(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) {
      std::perror(path.c_str());
      std::exit(1);
    }
  }
  // Files of many GiB fill disks: a write that failed anywhere fails the
  // whole run.
  ~Output() {
    const bool written = std::ferror(file_) == 0;
    if (std::fclose(file_) != 0 || !written) {
      std::fprintf(stderr, "generate_data: a file could not be written whole\n");
      std::exit(1);
    }
  }
  void Line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fwrite("\r\n", 1, 2, file_);
  }

 private:
  std::FILE* file_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: generate_data COLUMNS ROWS BLOCK SEED FOLDER\n");
    return 2;
  }
  const int64_t columns = std::atoll(argv[1]);
  const int64_t rows = std::atoll(argv[2]);
  const int64_t block = std::atoll(argv[3]);
  std::mt19937_64 random(std::strtoull(argv[4], nullptr, 10));
  const std::string folder = argv[5];
  const int64_t block_columns = (columns + block - 1) / block;
  auto point_number = [&](int64_t x, int64_t y) { return std::to_string(y * (columns + 1) + x + 1); };
  auto coordinate = [](int64_t grid, uint64_t jitter) {
    return std::to_string(5500000 + grid * 25) + "." + std::to_string(jitter % 90 + 10);
  };

  {
    Output parcels(folder + "/Dzialki.edz");
    for (int64_t y = 0; y < rows; ++y) {
      for (int64_t x = 0; x < columns; ++x) {
        const int64_t district = (y / block) * block_columns + x / block + 1;
        parcels.Line(std::to_string(district) + "-" + std::to_string(y * columns + x + 1) + "/" +
                     std::to_string(random() % 9 + 1));
        parcels.Line("G " + std::to_string(random() % 5000 + 100) + " m2");
        parcels.Line("4");
        const int64_t corners[4][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
        for (const auto& corner : corners) {
          parcels.Line(point_number(corner[0], corner[1]) + " " + coordinate(corner[0], random()) + " " +
                       coordinate(corner[1], random()));
        }
        parcels.Line("KW " + std::to_string(random() % 90000 + 10000));
      }
    }
  }

  Output points(folder + "/Punkty.acs");
  points.Line("NR,,1,");
  points.Line("X,,2,");
  points.Line("Y,,2,");
  for (const CodedAttribute& attribute : kAttributes) points.Line(std::string(attribute.name) + ",,5,");
  points.Line("OPIS,,0,");
  points.Line("**");
  for (const CodedAttribute& attribute : kAttributes) {
    for (const auto& [code, description] : attribute.codes) {
      points.Line(std::string(attribute.name) + "," + code + "," + ToCp1250(description) + ",");
    }
  }
  points.Line("****");
  const std::string remarks[] = {"", "", "", ToCp1250("punkt odszukany"), ToCp1250("ślad po znaku"),
                                 ToCp1250("znak uszkodzony, do wznowienia")};
  for (int64_t y = 0; y <= rows; ++y) {
    for (int64_t x = 0; x <= columns; ++x) {
      std::string record = point_number(x, y);
      if (random() % 100 == 0) record += "/N";  // a point in no parcel
      record += "," + coordinate(x, random()) + "," + coordinate(y, random());
      for (const CodedAttribute& attribute : kAttributes) {
        const uint64_t draw = random();
        record += ",";
        record += draw % 100 == 0 ? std::to_string(draw % 7 + 10)  // not a code
                                  : attribute.codes[draw % attribute.codes.size()].first;
      }
      record += "," + remarks[random() % std::size(remarks)];
      points.Line(record);
    }
  }
  return 0;
}
