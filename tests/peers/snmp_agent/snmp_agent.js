// A scriptable SNMP agent for the driver's tests, on the npm net-snmp package: it answers
// SNMPv1 and v2c on the address and UDP port it is given, with the communities given, and
// serves the objects of a scenario given as JSON in its first argument:
//
//   {"address": "127.0.0.80", "port": 16200, "communities": ["public"],
//    "objects": [{"oid": "1.3.6.1.4.1.99.1.1", "type": "Counter64", "values": ["0000000100000000"]},
//                {"oid": "1.3.6.1.4.1.99.1.2", "type": "OctetString", "values": ["07"]},
//                {"oid": "1.3.6.1.4.1.99.1.3", "type": "Integer", "counter": true},
//                {"oid": "1.3.6.1.4.1.99.1.4", "type": "Integer", "errorStatus": 5}]}
//
// Each object is a scalar (its instance is OID.0). A GET of it answers its values in turn, the
// last one from then on; "counter" answers 1, 2, 3, ... (one more each GET); after a SET it
// answers the value set; "errorStatus" answers every request with that status. Octet strings and Counter64 values are hexadecimal
// bytes (a Counter64 eight of them, high word first). sysUpTime.0 is always served, so that a
// starter can tell the agent is up. The agent stops on SIGTERM.
"use strict";

const snmp = require("net-snmp");

const scenario = JSON.parse(process.argv[2]);

const kTypes = {
  Integer: snmp.ObjectType.Integer,
  OctetString: snmp.ObjectType.OctetString,
  Counter32: snmp.ObjectType.Counter32,
  Gauge32: snmp.ObjectType.Gauge32,
  TimeTicks: snmp.ObjectType.TimeTicks,
  Counter64: snmp.ObjectType.Counter64,
};

function valueOf(type, text) {
  if (type === "OctetString" || type === "Counter64") return Buffer.from(text, "hex");
  return Number(text);
}

const agent = snmp.createAgent({port: scenario.port, address: scenario.address}, () => {});
for (const community of scenario.communities || ["public"]) agent.getAuthorizer().addCommunity(community);
const mib = agent.getMib();

function serve(name, object) {
  const type = kTypes[object.type];
  if (type === undefined) throw new Error("unknown type " + object.type);
  let answered = 0;
  let written = false;
  mib.registerProvider({
    name,
    type: snmp.MibProviderType.Scalar,
    oid: object.oid,
    scalarType: type,
    maxAccess: snmp.MaxAccess["read-write"],
    handler: (request) => {
      if (object.errorStatus) {
        request.done({errorStatus: object.errorStatus});
        return;
      }
      if (request.operation === snmp.PduType.SetRequest) {
        written = true;
      } else if (!written) {
        if (object.counter) {
          request.instanceNode.value = ++answered;
        } else {
          const values = object.values;
          request.instanceNode.value = valueOf(object.type, values[Math.min(answered, values.length - 1)]);
          ++answered;
        }
      }
      request.done();
    },
  });
  const first = object.values ? valueOf(object.type, object.values[0]) : 0;
  mib.setScalarValue(name, first);
}

const started = Date.now();
mib.registerProvider({
  name: "sysUpTime",
  type: snmp.MibProviderType.Scalar,
  oid: "1.3.6.1.2.1.1.3",
  scalarType: snmp.ObjectType.TimeTicks,
  maxAccess: snmp.MaxAccess["read-only"],
  handler: (request) => {
    request.instanceNode.value = Math.floor((Date.now() - started) / 10);
    request.done();
  },
});
mib.setScalarValue("sysUpTime", 0);
(scenario.objects || []).forEach((object, i) => serve("object" + i, object));

process.on("SIGTERM", () => {
  agent.close();
  process.exit(0);
});
