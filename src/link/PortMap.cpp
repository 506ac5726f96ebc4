/*
 * Maps port numbers 1 to 16 to serial devices. `refresh` rebuilds the entries in three steps: pins
 * from the configuration, then pins from `assign`, then the free numbers filled with detected
 * devices, USB first and in natural path order. Devices are matched to pins by canonical path, so
 * a link and its target count once. `numberOf` and `assign` look entries up the same way; `assign`
 * adds a session pin and runs `refresh` again.
 */
#include "link/PortMap.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "base/PrivateProfile.h"

namespace zr {

namespace {

constexpr int kPathChars = 255;

// Appends the maker in parentheses only when the description does not already contain it, ignoring
// case. "FT232R USB UART" with "FTDI" gives "FT232R USB UART (FTDI)", while "FTDI Cable" with
// "ftdi" stays as it is. An empty description gives the maker alone.
QString describe(const SerialDevice& d) {
  QString text = d.description.trimmed();
  const QString maker = d.manufacturer.trimmed();
  if (!maker.isEmpty() && !text.contains(maker, Qt::CaseInsensitive))
    text = text.isEmpty() ? maker : text + QStringLiteral(" (") + maker + u')';
  return text;
}

}  // namespace

std::vector<SerialDevice> availableSerialDevices() {
  std::vector<SerialDevice> out;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    out.push_back({info.systemLocation(), info.description(), info.manufacturer(), info.hasVendorIdentifier(),
                   info.hasVendorIdentifier() ? info.vendorIdentifier() : quint16(0),
                   info.hasProductIdentifier() ? info.productIdentifier() : quint16(0)});
  return out;
}

// Asked for every pin and device at each look-up, so it resolves into a
// buffer of its own (a QFileInfo costs several allocations).
QString canonicalDevicePath(const QString& path) {
  if (path.isEmpty()) return path;
  char resolved[PATH_MAX];
  // When the path cannot be resolved, realpath returns null and the path is returned unchanged.
  if (!::realpath(QFile::encodeName(path).constData(), resolved)) return path;
  return QFile::decodeName(resolved);
}

bool isCableChip(quint16 vendor, quint16 product) {
  struct Id {
    quint16 vendor, product;
  };
  static const Id kCables[] = {
      {0x1a86, 0x7523}, {0x1a86, 0x5523}, {0x1a86, 0x7522},                                        // WCH CH340/CH341
      {0x10c4, 0xea60}, {0x10c4, 0xea70}, {0x10c4, 0xea71},                                        // Silicon Labs CP210x
      {0x0403, 0x6001}, {0x0403, 0x6010}, {0x0403, 0x6011}, {0x0403, 0x6014}, {0x0403, 0x6015},  // FTDI
      {0x067b, 0x2303}, {0x067b, 0x23a3}, {0x067b, 0x23c3}, {0x067b, 0x23d3},                      // Prolific PL2303
  };
  // Only an exact vendor and product pair matches; a known vendor alone is not enough.
  for (const Id& id : kCables)
    if (id.vendor == vendor && id.product == product) return true;
  return false;
}

bool PortMap::isUsb(const SerialDevice& device) {
  // Any reported vendor identifier counts as USB; without one, only the ttyUSB and ttyACM name
  // prefixes do.
  if (device.hasVendorIdentifier) return true;
  const QString name = QFileInfo(device.systemLocation).fileName();
  return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

// Walks both strings side by side. Where both hold a digit run, the runs are compared as numbers.
// For "ttyS2" against "ttyS10", the prefix "ttyS" is equal, then run "2" is shorter than "10", so
// ttyS2 sorts first.
bool PortMap::pathLess(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      qsizetype ei = i, ej = j;
      while (ei < a.size() && a[ei].isDigit()) ++ei;
      while (ej < b.size() && b[ej].isDigit()) ++ej;
      // Compare the numbers without leading zeros: first by length, then digit by digit.
      QStringView na = QStringView(a).mid(i, ei - i), nb = QStringView(b).mid(j, ej - j);
      while (na.size() > 1 && na.front() == u'0') na = na.mid(1);
      while (nb.size() > 1 && nb.front() == u'0') nb = nb.mid(1);
      // Once leading zeros are stripped, a shorter run is the smaller number; runs of equal length
      // compare digit by digit.
      if (na.size() != nb.size()) return na.size() < nb.size();
      const int c = na.compare(nb);
      if (c != 0) return c < 0;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // The string with fewer characters left sorts first. When the walk ends even, as with "ttyS07"
  // and "ttyS7", plain comparison breaks the tie so the order stays strict.
  if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
  return a < b;
}

PortMap::PortMap(SerialDeviceLister lister, const PrivateProfile* ini) : lister_(std::move(lister)), ini_(ini) {
  refresh();
}

void PortMap::refresh() {
  // Clearing first drops devices that are gone; pins are read again each time.
  entries_ = {};
  if (ini_) {
    const PrivateProfile::Snapshot snapshot(*ini_);  // every pin from one version of the file
    for (int n = 1; n <= kPortCount; ++n) {
      const QString path = ini_->GetString(kSection, QStringLiteral("COM%1").arg(n), QString(), kPathChars);
      if (!path.isEmpty()) entries_[n - 1] = {path, QString(), true};
    }
  }
  // A session pin replaces a configuration pin of the same number.
  for (const auto& [n, path] : sessionPins_) entries_[n - 1] = {path, QString(), true};

  std::vector<SerialDevice> devices = lister_ ? lister_() : std::vector<SerialDevice>{};
  // A USB device sorts before a non-USB one; stable sorting keeps the lister's order for equal
  // paths.
  std::stable_sort(devices.begin(), devices.end(), [](const SerialDevice& a, const SerialDevice& b) {
    const bool ua = isUsb(a), ub = isUsb(b);
    if (ua != ub) return ua;
    return pathLess(a.systemLocation, b.systemLocation);
  });

  // Each pin's device, looked up once (every detected device is compared
  // with every pin).
  std::array<QString, kPortCount> pinnedDevice;
  for (int n = 0; n < kPortCount; ++n)
    if (entries_[n].pinned) pinnedDevice[n] = canonicalDevicePath(entries_[n].path);

  int next = 0;
  for (const SerialDevice& d : devices) {
    if (d.systemLocation.isEmpty()) continue;
    const QString c = canonicalDevicePath(d.systemLocation);
    auto pinned = entries_.end();
    // The first pin whose canonical path matches takes the device.
    for (int n = 0; n < kPortCount && pinned == entries_.end(); ++n)
      if (entries_[n].pinned && pinnedDevice[n] == c) pinned = entries_.begin() + n;
    const bool cable = isCableChip(d.vendor, d.product);
    // A pinned device only gains its description and chip flag. A pin whose device was not
    // detected keeps an empty description and cableChip false.
    if (pinned != entries_.end()) {
      pinned->description = describe(d);
      pinned->cableChip = cable;
      continue;
    }
    while (next < kPortCount && !entries_[next].path.isEmpty()) ++next;
    if (next == kPortCount) continue;  // more devices than numbers: the rest stay unnumbered
    entries_[next] = {d.systemLocation, describe(d), false, cable};
  }
}

const PortMap::Entry& PortMap::entry(int port) const {
  static const Entry kNone;
  // Any number outside 1 to 16 gets a shared empty entry.
  return port >= 1 && port <= kPortCount ? entries_[port - 1] : kNone;
}

int PortMap::numberOf(const QString& path) const {
  if (path.isEmpty()) return 0;
  const QString c = canonicalDevicePath(path);
  for (int n = 1; n <= kPortCount; ++n) {
    const QString& p = entries_[n - 1].path;
    if (!p.isEmpty() && (p == path || canonicalDevicePath(p) == c)) return n;
  }
  return 0;
}

int PortMap::assign(const QString& path) {
  if (path.isEmpty()) return 0;
  // A path that already has a number returns it without pinning it.
  if (const int n = numberOf(path)) return n;
  int slot = 0;
  // The lowest empty number is taken first; failing that, the highest unpinned one. With all
  // sixteen filled and pins at 1 to 3, the slot is 16. The device that held it is renumbered or
  // left out by `refresh`.
  for (int n = 1; n <= kPortCount && !slot; ++n)
    if (entries_[n - 1].path.isEmpty()) slot = n;
  for (int n = kPortCount; n >= 1 && !slot; --n)
    if (!entries_[n - 1].pinned) slot = n;
  if (!slot) return 0;
  sessionPins_[slot] = path;
  refresh();
  return slot;
}

}  // namespace zr
