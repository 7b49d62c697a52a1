#!/usr/bin/env python3
# Writes the recorded answers of the two fake upstreams for rounds 1239-1245 (made up, but
# valid: weekly Saturdays after 1238, six ascending numbers, a bonus apart from them, the
# stores of earlier rounds) and the CSV rows they stand for. Run once; the output is kept.
import csv, datetime, json, os, random

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..", "..")
rng = random.Random(1239)
stores_by_round = {}
with open(os.path.join(root, "data", "stores.csv"), encoding="utf-8") as f:
    for row in csv.DictReader(f):
        stores_by_round.setdefault(int(row["round"]), []).append(row)

draws, stores = [], []
date = datetime.date(2026, 8, 22)
for rnd in range(1239, 1246):
    date += datetime.timedelta(days=7)
    numbers = sorted(rng.sample(range(1, 46), 6))
    bonus = rng.choice([n for n in range(1, 46) if n not in numbers])
    source = stores_by_round[rnd - 7][:rng.randint(4, 14)]
    w1 = len(source)
    tiers = [(w1, rng.randint(1_500_000_000, 3_000_000_000)), (rng.randint(50, 110), rng.randint(40_000_000, 70_000_000)),
             (rng.randint(2800, 3800), rng.randint(1_200_000, 1_700_000)),
             (rng.randint(140_000, 180_000), 50000), (rng.randint(2_400_000, 2_800_000), 5000)]
    kinds = [s["kind"] for s in source]
    combo = (kinds.count("자동"), kinds.count("반자동"), kinds.count("수동"))
    draws.append(dict(round=rnd, date=date, numbers=numbers, bonus=bonus, tiers=tiers, combo=combo))
    for i, s in enumerate(source):
        stores.append(dict(round=rnd, seq=i + 1, name=s["name"], kind=s["kind"], address=s["address"],
                           lat=float(s["lat"]) if s["lat"] else None, lng=float(s["lng"]) if s["lng"] else None))

def write(path, text):
    path = os.path.join(here, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)

lines = []
for d in draws:
    cells = [d["round"], d["date"].isoformat(), *d["numbers"], d["bonus"]]
    for w, p in d["tiers"]:
        cells += [w, p]
    cells += list(d["combo"])
    lines.append(",".join(str(c) for c in cells))
write("draws-1239-1245.csv", "\n".join(lines) + "\n")
out = []
for s in stores:
    w = csv.writer(_buf := __import__("io").StringIO(), lineterminator="")
    w.writerow([s["round"], s["seq"], s["name"], s["kind"], s["address"], "", ""])
    out.append(_buf.getvalue())
write("stores-1239-1245.csv", "\n".join(out) + "\n")

for d in draws:
    n = d["round"]
    entry = {"ltEpsd": n, "ltRflYmd": d["date"].strftime("%Y%m%d")}
    for i, v in enumerate(d["numbers"]):
        entry[f"tm{i + 1}WnNo"] = v
    entry["bnsWnNo"] = d["bonus"]
    for t, (w, p) in enumerate(d["tiers"]):
        entry[f"rnk{t + 1}WnNope"] = w
        entry[f"rnk{t + 1}WnAmt"] = p
        entry[f"rnk{t + 1}SumWnAmt"] = w * p
    entry["sumWnNope"] = sum(w for w, _ in d["tiers"])
    entry["wholEpsdSumNtslAmt"] = rng.randint(110_000_000_000, 125_000_000_000)
    write(f"operator/result-{n}.json",
          json.dumps({"resultCode": None, "resultMessage": None, "data": {"list": [entry]}}, ensure_ascii=False, indent=1) + "\n")
    shops = [{"ltShpId": None, "shpNm": s["name"], "shpAddr": s["address"], "atmtPsvYnTxt": s["kind"], "wnShpRnk": 1,
              "shpLat": s["lat"], "shpLot": s["lng"]} for s in stores if s["round"] == n]
    write(f"operator/shops-{n}.json",
          json.dumps({"resultCode": None, "resultMessage": None, "data": {"list": shops}}, ensure_ascii=False, indent=1) + "\n")
    mirror = {"draw_no": n, "numbers": d["numbers"], "bonus_no": d["bonus"], "date": d["date"].isoformat() + "T00:00:00Z",
              "divisions": [{"prize": p, "winners": w} for w, p in d["tiers"]],
              "total_sales_amount": entry["wholEpsdSumNtslAmt"],
              "winners_combination": {"auto": d["combo"][0], "semi_auto": d["combo"][1], "manual": d["combo"][2]}}
    write(f"mirror/results/{n}.json", json.dumps(mirror, ensure_ascii=False, separators=(",", ":")))
    write(f"mirror/winning-stores/{n}.json",
          json.dumps([{"name": s["name"], "address": s["address"], "combination": s["kind"], "lat": s["lat"], "lng": s["lng"]}
                      for s in stores if s["round"] == n], ensure_ascii=False, indent=1) + "\n")
