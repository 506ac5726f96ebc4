/*
 * Builds the port chooser's listing from the port map's numbered devices. For each one it finds
 * the by-id link and the system's serial record that resolve to the same canonical device, adds
 * the USB identifiers, and notes whether the device can be opened.
 */
#include "link/PortList.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include "link/PortDiagnosis.h"
#include "link/PortMap.h"

namespace zr {

std::vector<PortListing> listPorts(const PortMap& map, const QString& byIdDir) {
  const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
  const QFileInfoList links = QDir(byIdDir).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  std::vector<PortListing> out;
  for (int n = 1; n <= PortMap::kPortCount; ++n) {
    const PortMap::Entry& e = map.entry(n);
    if (e.path.isEmpty()) continue;
    PortListing p;
    p.number = n;
    p.device = e.path;
    p.description = e.description;
    const QString target = canonicalDevicePath(e.path);
    for (const QFileInfo& link : links)
      if (canonicalDevicePath(link.absoluteFilePath()) == target) {
        p.byId = link.absoluteFilePath();
        break;
      }
    for (const QSerialPortInfo& info : infos) {
      if (canonicalDevicePath(info.systemLocation()) != target) continue;
      // The map's description wins; the system's one is used only when the map has none.
      if (p.description.isEmpty()) p.description = info.description();
      // Both identifiers are printed as four lowercase hex digits, so vendor 0x0403 and product
      // 0x6001 give "0403:6001".
      if (info.hasVendorIdentifier() && info.hasProductIdentifier())
        p.usb = QStringLiteral("%1:%2")
                    .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                    .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'));
      // Only the first matching system record is used.
      break;
    }
    p.problem = accessProblem(e.path);
    p.canOpen = p.problem.isEmpty();
    out.push_back(p);
  }
  return out;
}

}  // namespace zr
