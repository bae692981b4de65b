#include "core/results/CourseConversion.h"

#include "core/results/Fastest.h"

#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"

namespace kvr::results {

namespace {

bool isMetres(const QString& course) { return course == u"S" || course == u"L"; }

// The distance of an event in one course: the long distances pair 400/800/1500 metres with
// 500/1000/1650 yards (400 only for freestyle).
int courseDistance(int distance, int stroke, const QString& course) {
    const bool yards = course == u"Y";
    switch (distance) {
    case 400: return stroke == 1 ? (yards ? 500 : 400) : 400;
    case 500: return yards ? 500 : 400;
    case 800:
    case 1000: return yards ? 1000 : 800;
    case 1500:
    case 1650: return yards ? 1650 : 1500;
    default: return distance;
    }
}

qint32 convert(const ConversionFactors& c, int distance, qint32 score, int stroke, const QString& from,
               const QString& to) {
    if (from == to || score == 0) return score;
    const double factor = c[0];
    const double straight = c[6];
    const double cvt500 = c[7];
    const double cvt1650 = c[8];
    // Seconds per extra turn in hundredths; only strokes 1-5 have a turn factor.
    const double turn = (stroke >= 1 && stroke <= 5) ? vb::CInt(c[stroke] * 100) : 0;
    const double turns = vb::CInt(distance / 50.0);
    const bool shortCourse = from == u"S" || to == u"S";

    // A metre time of a long-distance pair to yards: the turns come off, then the pair factor.
    auto metreToYardPair = [&](double pairFactor, int turnsShort, int turnsLong) {
        if (straight == 0) return vb::CLng((score - (shortCourse ? turnsShort : turnsLong) * turn) / pairFactor);
        return vb::CLng((score - vb::CLng(score * straight)) / pairFactor);
    };
    // A yard time of a long-distance pair to metres: the pair factor, then the turns.
    auto yardToMetrePair = [&](double pairFactor, int turnsShort, int turnsLong) {
        double r = vb::CLng(score * pairFactor);
        const int n = shortCourse ? turnsShort : turnsLong;
        if (!isMetres(from)) {
            r += straight > 0 ? vb::CLng(score * straight) : n * turn;
        } else if (straight > 0) {
            r -= vb::CLng(score * straight);
        }
        return vb::CLng(r);
    };

    double v = score;
    if (!(isMetres(from) && isMetres(to))) {
        const bool longDistance = distance >= 400 && !(distance == 400 && stroke != 1);
        if (longDistance) {
            switch (distance) {
            case 400:
            case 800:
                // A yard time over these distances is converted like a short distance.
                if (from != u"Y") return metreToYardPair(cvt500, distance == 400 ? 4 : 8, distance == 400 ? 12 : 24);
                break;
            case 1500: return metreToYardPair(cvt1650, 6, 36);
            case 500:
            case 1000: return yardToMetrePair(cvt500, distance == 500 ? 4 : 8, distance == 500 ? 12 : 24);
            case 1650: return yardToMetrePair(cvt1650, 6, 36);
            default: break;
            }
        }
        if (to == u"Y") {
            if (from == u"L")
                return straight > 0 ? vb::CLng((score - score * straight) / factor)
                                    : vb::CLng((score - turns * turn) / factor);
            return vb::CLng(score / factor);
        }
        if (from == u"Y") v = score * factor;
    }
    // The metre side: turns added going to long course, taken off coming from it.
    if (to == u"L")
        v += straight > 0 ? score * straight : turns * turn;
    else if (from == u"L")
        v -= straight > 0 ? score * straight : turns * turn;
    return vb::CLng(v);
}

} // namespace

qint32 ConvertTime(const ConversionFactors& factors, int distance, qint32 score, int stroke, const QString& fromCourse,
                   const QString& toCourse) {
    return basErrors::guarded(
        QStringLiteral("basUtil.ConvertTime"), [&] { return convert(factors, distance, score, stroke, fromCourse, toCourse); },
        [] { return qint32(0); });
}

namespace {
// The swimmer's own results: the stored places, or the lowest time within the window.
FastestSwim resultsLookup(Session& s, const FastestQuery& q) {
    const BestTimeRec rec =
        (!q.window && q.meetType.isEmpty())
            ? GetFastestByCourse(s, q.athlete, q.distance, q.stroke, q.course)
            : GetFastestByCourseSQL(s, q.athlete, q.distance, q.stroke, q.course, q.since, q.until, q.meetType);
    return {rec.Score, rec.Course, rec.Meet};
}
} // namespace

BestTime GetBest(Session& s, qint32 athlete, int distance, int stroke, const QString& targetCourse, bool window,
                 const QDate& since, const QDate& until, const QString& meetType) {
    const FastestLookup own = [&s](const FastestQuery& q) { return resultsLookup(s, q); };
    return GetBest(s.gConvert, own, athlete, distance, stroke, targetCourse, window, since, until, meetType);
}

BestTime GetBest(const ConversionFactors& factors, const FastestLookup& lookup, qint32 athlete, int distance, int stroke, const QString& targetCourse,
                 bool window, const QDate& since, const QDate& until, const QString& meetType) {
    return basErrors::guarded(
        QStringLiteral("basUtil.GetBest"),
        [&] {
            BestTime best;
            double bestConverted = 99999999;
            for (const QString& course : {QStringLiteral("Y"), QStringLiteral("S"), QStringLiteral("L")}) {
                FastestQuery query;
                query.athlete = athlete;
                query.distance = courseDistance(distance, stroke, course);
                query.stroke = stroke;
                query.course = course;
                query.window = window;
                query.since = since;
                query.until = until;
                query.meetType = meetType;
                const FastestSwim swim = lookup(query);
                if (swim.score <= 0) continue;
                const qint32 converted = ConvertTime(factors, query.distance, swim.score, stroke, course, targetCourse);
                // Only a strictly faster time replaces the one of an earlier course.
                if (converted < bestConverted) {
                    bestConverted = converted;
                    best.score = swim.score;
                    best.converted = converted;
                    best.course = course;
                    best.meet = swim.meet;
                }
            }
            return best;
        },
        [] { return BestTime{}; });
}

} // namespace kvr::results
