#include "orbit/sgp4.h"

#include <cmath>

namespace morvik {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kTwoThirds = 2.0 / 3.0;

// WGS-72, the constants of the element sets: the Earth's radius (km), its gravitational
// parameter (km^3/s^2) and zonal harmonics.
constexpr double kEarthRadius = 6378.135;
constexpr double kMu = 398600.8;
constexpr double kJ2 = 0.001082616;
constexpr double kJ3 = -0.00000253881;
constexpr double kJ4 = -0.00000165597;
constexpr double kJ3OverJ2 = kJ3 / kJ2;
// sqrt(mu) in earth radii^1.5 per minute.
const double kXke = 60.0 / std::sqrt(kEarthRadius * kEarthRadius * kEarthRadius / kMu);
// Velocities come out in earth radii per minute.
const double kKmPerSecond = kEarthRadius * kXke / 60.0;

constexpr double kRadiansPerDegree = kPi / 180;
constexpr double kMinutesPerDay = 1440;

}  // namespace

std::string_view PropagationErrorText(PropagationError error) {
  switch (error) {
    case PropagationError::kEccentricity:
      return "the drag terms take the eccentricity out of 0 to 1";
    case PropagationError::kSemiLatusRectum:
      return "the orbit degenerates (its semi-latus rectum turns negative)";
    case PropagationError::kDecayed:
      return "the satellite has decayed (its position lies below the Earth's surface)";
    case PropagationError::kNotATime:
      return "the time is not a number";
  }
  return "";
}

std::variant<Sgp4, std::string> Sgp4::Make(const TwoLineElements& elements) {
  Sgp4 sgp4;
  sgp4.epoch_ = elements.epoch;
  sgp4.inclination_ = elements.inclination * kRadiansPerDegree;
  sgp4.rightAscension_ = elements.rightAscension * kRadiansPerDegree;
  sgp4.eccentricity_ = elements.eccentricity;
  sgp4.argumentOfPerigee_ = elements.argumentOfPerigee * kRadiansPerDegree;
  sgp4.meanAnomaly_ = elements.meanAnomaly * kRadiansPerDegree;
  sgp4.bstar_ = elements.bstar;
  const double kozaiMeanMotion = elements.meanMotion * kTwoPi / kMinutesPerDay;
  if (!(kozaiMeanMotion > 0))
    return SatelliteLabel(elements) + " has no mean motion: its elements cannot be propagated";

  const double ecco = sgp4.eccentricity_;
  const double inclo = sgp4.inclination_;
  const double argpo = sgp4.argumentOfPerigee_;
  const double bstar = sgp4.bstar_;

  // The mean motion and semi-major axis of Brouwer from Kozai's mean motion of the elements.
  const double eccsq = ecco * ecco;
  const double omeosq = 1 - eccsq;
  const double rteosq = std::sqrt(omeosq);
  const double cosio = std::cos(inclo);
  const double cosio2 = cosio * cosio;
  const double ak = std::pow(kXke / kozaiMeanMotion, kTwoThirds);
  const double d1 = 0.75 * kJ2 * (3 * cosio2 - 1) / (rteosq * omeosq);
  double del = d1 / (ak * ak);
  const double adel = ak * (1 - del * del - del * (1.0 / 3.0 + 134 * del * del / 81));
  del = d1 / (adel * adel);
  const double no = kozaiMeanMotion / (1 + del);
  sgp4.meanMotion_ = no;

  if (sgp4.PeriodMinutes() >= kDeepSpacePeriodMinutes)
    return SatelliteLabel(elements) + " is a deep-space orbit (period " +
           std::to_string(static_cast<long long>(sgp4.PeriodMinutes())) +
           " min): only near-Earth orbits can be propagated";

  const double ao = std::pow(kXke / no, kTwoThirds);
  sgp4.semiMajorAxis_ = ao;
  // A mean orbit inside the Earth is none: SGP4's terms, divided by its small sizes, would give
  // positions anywhere.
  if (ao < 1)
    return "the elements of " + SatelliteLabel(elements) + " give no position at their epoch: " +
           std::string(PropagationErrorText(PropagationError::kDecayed));
  const double sinio = std::sin(inclo);
  sgp4.sinInclination_ = sinio;
  sgp4.cosInclination_ = cosio;
  const double po = ao * omeosq;
  const double con42 = 1 - 5 * cosio2;
  sgp4.con41_ = -con42 - cosio2 - cosio2;
  const double posq = po * po;
  const double rp = ao * (1 - ecco);

  // The density function's parameter s and (q0 - s)^4, lowered for perigees under 156 km.
  sgp4.simplified_ = rp < 220 / kEarthRadius + 1;
  double sfour = 78 / kEarthRadius + 1;
  double qzms24 = std::pow((120 - 78) / kEarthRadius, 4);
  const double perigee = (rp - 1) * kEarthRadius;
  if (perigee < 156) {
    sfour = perigee < 98 ? 20 : perigee - 78;
    qzms24 = std::pow((120 - sfour) / kEarthRadius, 4);
    sfour = sfour / kEarthRadius + 1;
  }
  const double pinvsq = 1 / posq;
  const double tsi = 1 / (ao - sfour);
  const double eta = ao * ecco * tsi;
  const double etasq = eta * eta;
  const double eeta = ecco * eta;
  const double psisq = std::fabs(1 - etasq);
  const double coef = qzms24 * std::pow(tsi, 4);
  const double coef1 = coef / std::pow(psisq, 3.5);
  const double cc2 = coef1 * no *
                     (ao * (1 + 1.5 * etasq + eeta * (4 + etasq)) +
                      0.375 * kJ2 * tsi / psisq * sgp4.con41_ * (8 + 3 * etasq * (8 + etasq)));
  const double cc1 = bstar * cc2;
  const double cc3 = ecco > 1.0e-4 ? -2 * coef * tsi * kJ3OverJ2 * no * sinio / ecco : 0;
  sgp4.x1mth2_ = 1 - cosio2;
  sgp4.cc4_ = 2 * no * coef1 * ao * omeosq *
              (eta * (2 + 0.5 * etasq) + ecco * (0.5 + 2 * etasq) -
               kJ2 * tsi / (ao * psisq) *
                   (-3 * sgp4.con41_ * (1 - 2 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                    0.75 * sgp4.x1mth2_ * (2 * etasq - eeta * (1 + etasq)) * std::cos(2 * argpo)));
  sgp4.cc5_ = 2 * coef1 * ao * omeosq * (1 + 2.75 * (etasq + eeta) + eeta * etasq);

  // The secular rates of the mean anomaly, the argument of perigee and the node.
  const double cosio4 = cosio2 * cosio2;
  const double temp1 = 1.5 * kJ2 * pinvsq * no;
  const double temp2 = 0.5 * temp1 * kJ2 * pinvsq;
  const double temp3 = -0.46875 * kJ4 * pinvsq * pinvsq * no;
  sgp4.mdot_ = no + 0.5 * temp1 * rteosq * sgp4.con41_ +
               0.0625 * temp2 * rteosq * (13 - 78 * cosio2 + 137 * cosio4);
  sgp4.argpdot_ = -0.5 * temp1 * con42 + 0.0625 * temp2 * (7 - 114 * cosio2 + 395 * cosio4) +
                  temp3 * (3 - 36 * cosio2 + 49 * cosio4);
  const double xhdot1 = -temp1 * cosio;
  sgp4.nodedot_ = xhdot1 + (0.5 * temp2 * (4 - 19 * cosio2) + 2 * temp3 * (3 - 7 * cosio2)) * cosio;
  sgp4.omgcof_ = bstar * cc3 * std::cos(argpo);
  sgp4.xmcof_ = ecco > 1.0e-4 ? -kTwoThirds * coef * bstar / eeta : 0;
  sgp4.nodecf_ = 3.5 * omeosq * xhdot1 * cc1;
  sgp4.t2cof_ = 1.5 * cc1;
  // The long-period term of the mean longitude divides by 1 + cos i, which vanishes at 180
  // degrees: a small number stands in for it there.
  const double onePlusCosio = std::fabs(cosio + 1) > 1.5e-12 ? 1 + cosio : 1.5e-12;
  sgp4.xlcof_ = -0.25 * kJ3OverJ2 * sinio * (3 + 5 * cosio) / onePlusCosio;
  sgp4.aycof_ = -0.5 * kJ3OverJ2 * sinio;
  sgp4.delmo_ = std::pow(1 + eta * std::cos(sgp4.meanAnomaly_), 3);
  sgp4.sinmao_ = std::sin(sgp4.meanAnomaly_);
  sgp4.x7thm1_ = 7 * cosio2 - 1;
  sgp4.cc1_ = cc1;
  sgp4.eta_ = eta;
  if (!sgp4.simplified_) {
    const double cc1sq = cc1 * cc1;
    sgp4.d2_ = 4 * ao * tsi * cc1sq;
    const double temp = sgp4.d2_ * tsi * cc1 / 3;
    sgp4.d3_ = (17 * ao + sfour) * temp;
    sgp4.d4_ = 0.5 * temp * ao * tsi * (221 * ao + 31 * sfour) * cc1;
    sgp4.t3cof_ = sgp4.d2_ + 2 * cc1sq;
    sgp4.t4cof_ = 0.25 * (3 * sgp4.d3_ + cc1 * (12 * sgp4.d2_ + 10 * cc1sq));
    sgp4.t5cof_ = 0.2 * (3 * sgp4.d4_ + 12 * cc1 * sgp4.d3_ + 6 * sgp4.d2_ * sgp4.d2_ +
                         15 * cc1sq * (2 * sgp4.d2_ + cc1sq));
  }

  const Propagated atEpoch = sgp4.AtMinutes(0);
  if (const auto* error = std::get_if<PropagationError>(&atEpoch))
    return "the elements of " + SatelliteLabel(elements) +
           " give no position at their epoch: " + std::string(PropagationErrorText(*error));
  return sgp4;
}

double Sgp4::PeriodMinutes() const {
  return kTwoPi / meanMotion_;
}

Propagated Sgp4::AtMinutes(double t) const {
  if (!std::isfinite(t)) return PropagationError::kNotATime;

  // The secular effects of gravity and drag.
  const double xmdf = meanAnomaly_ + mdot_ * t;
  const double argpdf = argumentOfPerigee_ + argpdot_ * t;
  const double nodedf = rightAscension_ + nodedot_ * t;
  double argpm = argpdf;
  double mm = xmdf;
  const double t2 = t * t;
  double nodem = nodedf + nodecf_ * t2;
  double tempa = 1 - cc1_ * t;
  double tempe = bstar_ * cc4_ * t;
  double templ = t2cof_ * t2;
  if (!simplified_) {
    const double delomg = omgcof_ * t;
    const double delmtemp = 1 + eta_ * std::cos(xmdf);
    const double delm = xmcof_ * (delmtemp * delmtemp * delmtemp - delmo_);
    const double temp = delomg + delm;
    mm = xmdf + temp;
    argpm = argpdf - temp;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    tempa = tempa - d2_ * t2 - d3_ * t3 - d4_ * t4;
    tempe = tempe + bstar_ * cc5_ * (std::sin(mm) - sinmao_);
    templ = templ + t3cof_ * t3 + t4 * (t4cof_ + t * t5cof_);
  }
  const double am = semiMajorAxis_ * tempa * tempa;
  const double nm = kXke / (am * std::sqrt(am));
  double em = eccentricity_ - tempe;
  if (!(em < 1) || em < -0.001) return PropagationError::kEccentricity;
  if (em < 1.0e-6) em = 1.0e-6;
  mm = mm + meanMotion_ * templ;
  double xlm = mm + argpm + nodem;
  nodem = std::fmod(nodem, kTwoPi);
  argpm = std::fmod(argpm, kTwoPi);
  xlm = std::fmod(xlm, kTwoPi);
  mm = std::fmod(xlm - argpm - nodem, kTwoPi);

  // The long-period periodics.
  const double sinip = sinInclination_;
  const double cosip = cosInclination_;
  const double axnl = em * std::cos(argpm);
  double temp = 1 / (am * (1 - em * em));
  const double aynl = em * std::sin(argpm) + temp * aycof_;
  const double xl = mm + argpm + nodem + temp * xlcof_ * axnl;

  // Kepler's equation for the eccentric longitude, in steps of at most 0.95 radians.
  const double u = std::fmod(xl - nodem, kTwoPi);
  double eo1 = u;
  double tem5 = 9999.9;
  double sineo1 = 0;
  double coseo1 = 0;
  for (int step = 1; std::fabs(tem5) >= 1.0e-12 && step <= 10; ++step) {
    sineo1 = std::sin(eo1);
    coseo1 = std::cos(eo1);
    tem5 = 1 - coseo1 * axnl - sineo1 * aynl;
    tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
    if (std::fabs(tem5) >= 0.95) tem5 = tem5 > 0 ? 0.95 : -0.95;
    eo1 = eo1 + tem5;
  }

  // The short-period periodics.
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double el2 = axnl * axnl + aynl * aynl;
  const double pl = am * (1 - el2);
  if (pl < 0) return PropagationError::kSemiLatusRectum;
  const double rl = am * (1 - ecose);
  const double rdotl = std::sqrt(am) * esine / rl;
  const double rvdotl = std::sqrt(pl) / rl;
  const double betal = std::sqrt(1 - el2);
  temp = esine / (1 + betal);
  const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
  const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
  double su = std::atan2(sinu, cosu);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1 - 2 * sinu * sinu;
  temp = 1 / pl;
  const double temp1 = 0.5 * kJ2 * temp;
  const double temp2 = temp1 * temp;
  const double mrt = rl * (1 - 1.5 * temp2 * betal * con41_) + 0.5 * temp1 * x1mth2_ * cos2u;
  su = su - 0.25 * temp2 * x7thm1_ * sin2u;
  const double xnode = nodem + 1.5 * temp2 * cosip * sin2u;
  const double xinc = inclination_ + 1.5 * temp2 * cosip * sinip * cos2u;
  const double mvt = rdotl - nm * temp1 * x1mth2_ * sin2u / kXke;
  const double rvdot = rvdotl + nm * temp1 * (x1mth2_ * cos2u + 1.5 * con41_) / kXke;

  // Orientation vectors, then position and velocity.
  const double sinsu = std::sin(su);
  const double cossu = std::cos(su);
  const double snod = std::sin(xnode);
  const double cnod = std::cos(xnode);
  const double sini = std::sin(xinc);
  const double cosi = std::cos(xinc);
  const double xmx = -snod * cosi;
  const double xmy = cnod * cosi;
  const Vector3 toSatellite{xmx * sinsu + cnod * cossu, xmy * sinsu + snod * cossu, sini * sinsu};
  const Vector3 along{xmx * cossu - cnod * sinsu, xmy * cossu - snod * sinsu, sini * cossu};
  if (mrt < 1) return PropagationError::kDecayed;
  TemeState state{(mrt * kEarthRadius) * toSatellite,
                  kKmPerSecond * (mvt * toSatellite + rvdot * along)};
  if (!std::isfinite(state.position.x) || !std::isfinite(state.velocity.x))
    return PropagationError::kDecayed;
  return state;
}

}  // namespace morvik
